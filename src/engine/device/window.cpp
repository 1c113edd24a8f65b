#include "engine/device/window.h"

#include <SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#ifdef __SANITIZE_ADDRESS__
// What a graphics driver holds in its globals looks leaked once the driver is unloaded. Keeping it
// loaded needs no suppressions, which would hide our own leaks of textures too.
extern "C" int dlclose(void* /*library*/) {
  return 0;
}

// SDL talks to input methods over D-Bus, whose library keeps a block when there is no bus.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so";
}
#endif

namespace gf::engine {
namespace {

constexpr int kRateWithoutSync = 60;

[[noreturn]] void fail_for_display(std::string_view cause) {
  throw std::runtime_error(
      fmt::format("cannot open a window ({}). Start gf on a desktop, where DISPLAY or "
                  "WAYLAND_DISPLAY is set, or pass --headless to run without one",
                  cause));
}

[[noreturn]] void fail_for_driver() {
  throw std::runtime_error(
      fmt::format("cannot draw with OpenGL ES 2 ({}). Install a graphics driver, such as Mesa's",
                  SDL_GetError()));
}

// Finding no display, SDL settles for a driver that shows nothing.
bool fell_back_to_no_display() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  return (driver == "offscreen" || driver == "dummy") &&
         SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr;
}

}  // namespace

Window::Window(Kind kind, PixelSize size)
    : window_(nullptr, SDL_DestroyWindow), context_(nullptr, SDL_GL_DeleteContext) {
  if (kind == Kind::Offscreen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  try {
    video_.emplace(SDL_INIT_VIDEO);
  } catch (const std::runtime_error& error) {
    fail_for_display(error.what());
  }
  if (fell_back_to_no_display()) fail_for_display("no display was found");

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
    SDL_GL_SetAttribute(channel, 8);
  }
  window_.reset(SDL_CreateWindow(
      "GF", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (window_) context_.reset(SDL_GL_CreateContext(window_.get()));
  if (!context_) fail_for_driver();

  waits_for_display_ = SDL_GL_SetSwapInterval(1) == 0;
  SDL_StopTextInput();
}

PixelSize Window::size_in_pixels() const {
  PixelSize size;
  SDL_GL_GetDrawableSize(window_.get(), &size.width, &size.height);
  return size;
}

PixelSize Window::size_in_points() const {
  PixelSize size;
  SDL_GetWindowSize(window_.get(), &size.width, &size.height);
  return size;
}

void Window::set_title(const std::string& title) {
  SDL_SetWindowTitle(window_.get(), title.c_str());
}

void Window::show_frame() {
  SDL_GL_SwapWindow(window_.get());
}

// A driver that promises to wait for the display does not while the window is hidden, so there is
// always a limit. It is a little above the display's rate, to leave the timing to the display.
int Window::frames_a_second() const {
  SDL_DisplayMode mode{};
  SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &mode);
  return waits_for_display_ && mode.refresh_rate > 0 ? mode.refresh_rate + 1 : kRateWithoutSync;
}

void Window::set_caret(std::optional<Point> foot) {
  if (foot == caret_) return;
  if (foot) {
    const PixelSize size = size_in_points();
    const auto within = [](double at, int side) {
      return at > 0 ? static_cast<int>(std::min<double>(at, side)) : 0;
    };
    const SDL_Rect place{within(foot->x, size.width), within(foot->y, size.height), 1, 1};
    SDL_SetTextInputRect(&place);
    if (!caret_) SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
  caret_ = foot;
}

}  // namespace gf::engine
