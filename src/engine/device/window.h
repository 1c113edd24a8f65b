#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/device/sdl_subsystem.h"
#include "engine/display/transform.h"
#include "engine/media/bitmap.h"

struct SDL_Window;

namespace gf::engine {

// A window and its OpenGL ES context, which is current for as long as it lives.
class Window {
 public:
  enum class Kind { OnDisplay, Offscreen };

  // Throws std::runtime_error, saying what to do about it.
  Window(Kind kind, PixelSize size);

  // The two differ on a dense display. Pointer positions are in points.
  PixelSize size_in_pixels() const;
  PixelSize size_in_points() const;

  void set_title(const std::string& title);
  void show_frame();
  int frames_a_second() const;  // the most that are worth showing

  // Where typed text goes, in points. With none, input methods leave the keyboard alone.
  void set_caret(std::optional<Point> foot);

 private:
  std::optional<SdlSubsystem> video_;
  std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window_;
  std::unique_ptr<void, void (*)(void*)> context_;
  bool waits_for_display_ = false;
  std::optional<Point> caret_;
};

}  // namespace gf::engine
