// The library's components, and the examples of the UI guide, as a player meets them: pointer
// input through the host, frames, and the picture that is drawn at the end.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include "support/player.h"
#include "support/recipes.h"

namespace gf::testing {
namespace {

using engine::Bitmap;
using engine::Point;
using engine::Rgba;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

bool is_red(Rgba pixel) {
  return pixel.red > 128 && pixel.green < 100 && pixel.blue < 100;
}

// The first listing of the guide after the place where it says `marker`.
std::string listing_after(std::string_view marker) {
  static const std::string guide = document("docs/ui.md");
  return testing::listing_after(guide, marker);
}

TEST(UiSeen, AToggleThatIsClickedOnShowsItsMarkOverItsImage) {
  const TempDir dir;
  std::filesystem::create_directories(dir / "game/image");
  engine::write_png(Bitmap({100, 100}, kRed), dir / "game/image/0001.png");
  engine::write_png(Bitmap({40, 40}, kGreen), dir / "game/image/0002.png");
  Player player(dir.write_project("game", R"(
    local GF = require "gf"
    local toggle = GF.loadUI("v_button")
    GF.Stage().addChild(toggle)
    toggle.anchor, toggle.x, toggle.y = 0, 640, 360
    local look = toggle.c_button
    look.btn_class, look.img_normal, look.img_toggle = 1, 0x56000001, 0x56000001
    look.img_togEx = 0x56000002)"));
  player.click({640, 360});
  const Bitmap picture = player.picture();
  EXPECT_EQ(at(picture, 640, 360), kGreen);
  EXPECT_EQ(at(picture, 640 + 30, 360), kRed);
  EXPECT_EQ(player.game.errors, std::vector<std::string>{});
}

// Every row of the pool shows its item, or is hidden past the end, and the window stands within
// the first row of the pool.
constexpr std::string_view kEveryRowShowsItsItem = R"(
  local view = require("gf").getUI("v_scrollview").c_scrollview
  local y = view.content.y
  assert(y >= 0 and y < 60, "the window stands " .. y .. " into the pool")
  for _, entry in ipairs(view.allChild) do
    local row, item = entry[1], entry._index
    assert(row.visible == (item <= view._dataNum), "the row of item " .. item)
    assert(not row.visible or row.text:match("%d+$") == tostring(item), row.text .. " for " .. item)
  end)";

TEST(UiSeen, TheGuidesListShowsARowInEveryBandOfItsWindowAfterAnyJump) {
  const TempDir dir;
  dir.write("game/script/gameinit.lua", "");
  dir.write("game/script/gamestart.lua", listing_after("### The item pool"));
  Player player(dir / "game");

  player.move({640, 360});
  player.wheel_down();
  player.check(
      "assert(require('gf').getUI('v_scrollview').c_scrollview.content.y == 10, 'a notch')");
  for (int i = 0; i < 30; ++i) player.drag({640, 200}, 15, 345);
  player.check(kEveryRowShowsItsItem);
  player.check("assert(require('gf').getUI('v_scrollview').c_scrollview.firstIndex > 20, 'far')");
  player.drag({640, 560}, -15, -395);
  player.check(kEveryRowShowsItsItem);

  // The window spans x 443 to 856 and y 134 to 577 of the stage, and a row is 60 pixels high.
  const Bitmap picture = player.picture();
  for (int top = 577; top - 60 >= 134; top -= 60) {
    EXPECT_TRUE(shows_any(picture, {500, top - 60.0, 800, double(top)}, is_light)) << top;
  }
  EXPECT_EQ(player.game.errors, std::vector<std::string>{});
}

TEST(UiSeen, TheGuidesTallyCountsClicksAndItsButtonClosesIt) {
  const TempDir dir;
  dir.write("game/script/gameinit.lua", "");
  for (const char* file : {"script/03_ui_component/c_counter.lua", "script/02_ui_view/v_tally.lua",
                           "script/03_ui_component/c_onclick.lua", "script/gamestart.lua"}) {
    dir.write(std::filesystem::path("game") / file, listing_after(fmt::format("`{}`", file)));
  }
  Player player(dir / "game");
  constexpr Point kClose{1250, 690};

  player.click({640, 360});
  player.click({640, 360});
  player.check("assert(require('gf').FindNode('v_tally', 'text').text == '2')");

  // A press dragged off the button is no click; the release still counts on the tally.
  player.move(kClose);
  player.press();
  player.move({900, 400});
  player.release();
  player.check("assert(require('gf').FindNode('v_tally', 'text').text == '3')");

  player.move(kClose);
  EXPECT_TRUE(shows_any(player.picture(), {1220, 660, 1280, 720}, is_red)) << "hovered";
  player.press();
  player.release();
  player.check("assert(require('gf').getUI('v_tally') == nil)");
  EXPECT_EQ(player.game.errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace gf::testing
