// A game in front of a player, drawn off screen: pointer input through the host, frames, and the
// picture that is drawn at the end.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/media/bitmap.h"
#include "host/screen.h"
#include "support/test_host.h"

namespace gf::testing {

// Each input comes with the frame that delivers it.
struct Player {
  explicit Player(const std::filesystem::path& project) : game(project) {
    game.host.start();
    game.host.run_frame();
  }
  ~Player() { screen.forget_session(); }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void move(engine::Point to) { act(&engine::Pointer::move_to, to); }
  void press() { act(&engine::Pointer::press); }
  void release() { act(&engine::Pointer::release); }
  void wheel_up() { act(&engine::Pointer::wheel_up); }
  void wheel_down() { act(&engine::Pointer::wheel_down); }
  void click(engine::Point at) {
    move(at);
    press();
    release();
  }
  // Presses, moves a little to start the drag, then jumps.
  void drag(engine::Point from, double start, double jump) {
    move(from);
    press();
    move({from.x, from.y + start});
    move({from.x, from.y + start + jump});
    release();
  }

  // Throws when the script raises.
  void check(std::string_view script) { game.run_script(script); }

  // What the stage shows, the top row first.
  engine::Bitmap picture() {
    const std::filesystem::path file = game.write_dir / "seen.png";
    screen.write_screenshot(game.host.session(), file);
    return engine::read_bitmap(file);
  }

  TestHost game;
  host::Screen screen{engine::Window::Kind::Offscreen};

 private:
  template <typename... Args>
  void act(void (engine::Pointer::*input)(Args...), Args... args) {
    (game.host.session().engine().pointer().*input)(args...);
    game.host.run_frame();
  }
};

// In the stage's space: y upward.
inline engine::Rgba at(const engine::Bitmap& picture, int x, int y) {
  return picture.at(x, picture.size.height - 1 - y);
}

// Whether some pixel of the stage's rectangle [left, right) × [bottom, top) passes the test.
template <typename Test>
bool shows_any(const engine::Bitmap& picture, engine::Rect area, Test test) {
  for (int y = static_cast<int>(area.bottom); y < static_cast<int>(area.top); ++y) {
    for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x) {
      if (test(at(picture, x, y))) return true;
    }
  }
  return false;
}

inline bool is_light(engine::Rgba pixel) {
  return pixel.red > 128 && pixel.green > 128 && pixel.blue > 128;
}

}  // namespace gf::testing
