/*
 * Drives the host frame by frame, taking window input before each frame and showing the result
 * after it. The screenshot is written on running out of frames, on closing the window, or from the
 * host's hook when a script exits.
 */
#include "host/frame_loop.h"

#include "engine/media/shown_images.h"

namespace gf::host {

FrameLoop::FrameLoop(Host& host, const Options& options) : host_(host), options_(options) {
  if (in_window()) {
    screen_.emplace(engine::Window::Kind::OnDisplay);
  } else if (options.screenshot) {
    screen_.emplace(engine::Window::Kind::Offscreen);
  }
}

void FrameLoop::run() {
  // Set before start(), which installs the hook, so that an exit in a start-up script is covered
  // too.
  if (options_.screenshot) host_.call_before_exit([this] { write_screenshot(); });
  host_.start();
  show_title();
  if (options_.frames == 0) return write_screenshot();

  // Without a frame count the comparison never matches, and the loop runs until the window closes
  // or the process exits.
  for (std::int64_t frames_run = 0; frames_run != options_.frames;) {
    if (in_window() && !screen_->take_input(host_.session())) return write_screenshot();
    host_.run_frame();
    if (in_window()) {
      screen_->show_frame(host_.session());
    } else {
      look_up_images();
    }
    // Comes before the restart, which would destroy the session that the picture shows.
    if (++frames_run == options_.frames) write_screenshot();
    restart_if_requested();
  }
}

// What the window would complain of while drawing.
void FrameLoop::look_up_images() {
  Session& session = host_.session();
  engine::Engine& engine = session.engine();
  engine::look_up_shown_images(engine.stage(), engine.media().images, engine.clock().game_time());
  session.vm().run([&](script::State state) { engine.print_complaints(state); });
}

void FrameLoop::write_screenshot() {
  if (options_.screenshot) screen_->write_screenshot(host_.session(), *options_.screenshot);
}

// Read also without a window, so that a title that is not fit shows in any run.
void FrameLoop::show_title() {
  const std::string title = host_.session().window_title();
  if (screen_) screen_->set_title(title);
}

void FrameLoop::restart_if_requested() {
  if (!host_.pending_restart()) return;
  // The screen lets go of the old session while it still exists; the host destroys it next.
  if (screen_) screen_->forget_session();
  host_.restart_if_requested();
  show_title();
}

}  // namespace gf::host
