// The library's components as a player sees them: pointer input through the host, frames, and
// what is drawn at the end.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/media/bitmap.h"
#include "host/screen.h"
#include "support/test_host.h"

namespace gf::testing {
namespace {

using engine::Bitmap;
using engine::Rgba;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

// A project of that start script, with one-coloured images: 0x56000001 red, 0x56000002 green, both
// 100 × 100, and 0x56000003 green, 40 × 40.
std::filesystem::path project_with(const TempDir& dir, std::string_view script) {
  std::filesystem::create_directories(dir / "game/image");
  engine::write_png(Bitmap({100, 100}, kRed), dir / "game/image/0001.png");
  engine::write_png(Bitmap({100, 100}, kGreen), dir / "game/image/0002.png");
  engine::write_png(Bitmap({40, 40}, kGreen), dir / "game/image/0003.png");
  return dir.write_project("game", script);
}

// A game in front of a player, drawn off screen.
struct Player {
  explicit Player(const std::filesystem::path& project) : game(project) { game.host.start(); }
  ~Player() { screen.forget_session(); }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  engine::Pointer& pointer() { return game.host.session().engine().pointer(); }

  // Each input comes with the frame that delivers it.
  void click(engine::Point at) {
    for (const auto& input :
         {std::function([&] { pointer().move_to(at); }), std::function([&] { pointer().press(); }),
          std::function([&] { pointer().release(); })}) {
      input();
      game.host.run_frame();
    }
  }

  // What the stage shows, the top row first; kept in the write folder as "seen.png".
  Bitmap picture() {
    const std::filesystem::path file = game.write_dir / "seen.png";
    screen.write_screenshot(game.host.session(), file);
    return engine::read_bitmap(file);
  }

  TestHost game;
  host::Screen screen{engine::Window::Kind::Offscreen};
};

// In the stage's space: y upward.
Rgba at(const Bitmap& picture, int x, int y) {
  return picture.at(x, picture.size.height - 1 - y);
}

TEST(UiSeen, AToggleThatIsClickedOnShowsItsMarkOverItsImage) {
  const TempDir dir;
  Player player(project_with(dir, R"(
    local GF = require "gf"
    local toggle = GF.loadUI("v_button")
    GF.Stage().addChild(toggle)
    toggle.anchor, toggle.x, toggle.y = 0, 640, 360
    local look = toggle.c_button
    look.btn_class, look.img_normal, look.img_toggle = 1, 0x56000001, 0x56000001
    look.img_togEx = 0x56000003)"));
  player.click({640, 360});
  const Bitmap picture = player.picture();
  EXPECT_EQ(at(picture, 640, 360), kGreen);
  EXPECT_EQ(at(picture, 640 + 30, 360), kRed);
  EXPECT_EQ(player.game.errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace gf::testing
