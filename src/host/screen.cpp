/*
 * Shows a session in a window that outlives it. Input goes from the window to the engine's pointer
 * and keyboard; a scene made of the engine's stage, game time and text edit goes to a renderer,
 * which is built on first use and kept until forget_session drops it.
 */
#include "host/screen.h"

#include <thread>

#include "engine/device/input_events.h"

namespace gf::host {
namespace {

constexpr engine::PixelSize kDesignSize{1280, 720};

engine::Scene scene_of(engine::Engine& engine) {
  return {engine.stage(), engine.clock().game_time(), engine.keyboard().edit()};
}

void print_complaints(Session& session) {
  session.vm().run([&](script::State state) { session.engine().print_complaints(state); });
}

}  // namespace

Screen::Screen(engine::Window::Kind kind) : window_(kind, kDesignSize) {}

bool Screen::take_input(Session& session) {
  engine::Engine& engine = session.engine();
  return engine::take_input_events({engine.stage(), window_.size_in_points()}, engine.pointer(),
                                   engine.keyboard());
}

void Screen::show_frame(Session& session) {
  engine::Engine& engine = session.engine();
  renderer(session).draw(scene_of(engine), window_.size_in_pixels());
  window_.show_frame();
  print_complaints(session);

  const engine::Viewport viewport(engine.stage(), window_.size_in_points());
  // Asked after the draw, which also ensures that renderer_ holds a value here. The point is
  // turned into window points, not the pixels that the draw used.
  const std::optional<engine::Point> caret = renderer_->painter().caret_foot();
  window_.set_caret(caret ? std::optional(viewport.from_stage(*caret)) : std::nullopt);

  std::this_thread::sleep_until(
      pacer_.next_start(std::chrono::steady_clock::now(), window_.frames_a_second()));
}

void Screen::write_screenshot(Session& session, const std::filesystem::path& file) {
  const engine::Bitmap picture = renderer(session).capture(scene_of(session.engine()), kDesignSize);
  print_complaints(session);
  engine::write_png(picture, file);
}

void Screen::forget_session() {
  renderer_.reset();
  engine::repeat_pointer_position();
}

engine::Renderer& Screen::renderer(Session& session) {
  // Built from the media of the first session that asks. Another session would get this same
  // renderer unless forget_session ran in between.
  if (!renderer_) renderer_.emplace(session.engine().media());
  return *renderer_;
}

}  // namespace gf::host
