// The program as a player meets it: in a real window, with real pointer and key events.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "engine/media/bitmap.h"
#include "support/locations.h"
#include "support/virtual_display.h"

namespace gf::testing {
namespace {

using ::testing::HasSubstr;

// The scripts below write this red as 0x0000ff, so in a node's colour the lowest byte is red.
constexpr engine::Rgba kRed{255, 0, 0, 255};

// Covers the stage in red at the second frame, and then calls `leave`.
constexpr std::string_view kRedScreen = R"(
  local engine = require "engine"
  local panel = engine.Quad()
  panel.img, panel.color, panel.width, panel.height = 0x56060001, 0x0000ff, 1280, 720
  engine.SetMainloop(function(time)
    if time < 32 then return end
    engine.Stage().addChild(panel)
    leave()
  end))";

// Each test gets a folder of its own, so the projects and screenshots of two tests cannot meet.
struct ScreenTest : ::testing::Test {
  // Sets no number of frames, so the game runs until its window is closed or its script ends it.
  std::vector<std::string> command_for(const std::filesystem::path& project) const {
    return {binary_dir() / "gf", project, "--write-dir", dir / "write", "--screenshot", shot};
  }

  // Has to stand before `shot`, whose initialiser reads it: members are initialised in the order
  // of their declaration.
  TempDir dir;
  std::filesystem::path shot = dir / "shot.png";
};

TEST_F(ScreenTest, APlayerClicksDragsTypesRestartsAndCloses) {
  const VirtualDisplay display;
  Process game(command_for(source_dir() / "tests/host/controls"), display.environment());
  // Polls, since a window is painted some time after the event that changes it. False when the
  // colour does not come in time.
  const auto shows = [&](int x, int y, std::uint32_t color) {
    return eventually([&] { return display.color_at(x, y) == color; });
  };
  ASSERT_TRUE(game.wait_for_output("run 1\n"));
  ASSERT_TRUE(shows(5, 5, 0x102030));

  // Half the size, between bars of 100 pixels: (x, y) of the stage is at (x / 2, 460 - y / 2).
  display.place_window(640, 560);
  // The stage's 1280x720 shrink to 640x360. Row 99 is the last of the upper bar, row 100 the first
  // of the picture, and 100 + 360 = 460 the first of the lower bar.
  ASSERT_TRUE(shows(5, 99, 0) && shows(5, 100, 0x102030) && shows(5, 460, 0));

  // By the formula above this is (100 * 2, (460 - 160) * 2) = (200, 600) on the stage.
  display.act("mousemove 100 160 click 1");
  ASSERT_TRUE(game.wait_for_output("button pressed at 200 600\n")) << game.output();

  // The pointer goes from 300 to 250, and 50 pixels of the window are 100 on the stage.
  display.act("mousemove 320 300 mousedown 1 mousemove 320 280 mousemove 320 250 mouseup 1");
  ASSERT_TRUE(game.wait_for_output("scrolled to 100\n")) << game.output();
  // In X11 button 5 is the wheel turned down; one click adds 10 here.
  display.act("click 5");
  ASSERT_TRUE(game.wait_for_output("scrolled to 110\n")) << game.output();

  display.act("mousemove 320 440 click 1");
  ASSERT_TRUE(game.wait_for_output("line pressed\n")) << game.output();
  // Left puts the cursor between b and c, so BackSpace takes the b and leaves "ac".
  display.act("key a b c Left BackSpace");
  ASSERT_TRUE(game.wait_for_output("line: 名字ac\n")) << game.output();

  display.act("mousemove 100 240 click 1");
  ASSERT_TRUE(game.wait_for_output("run 2\n")) << game.output();
  // The background tells the runs apart: 0x102030 times the number of the run, so 0x306090 in the
  // third.
  ASSERT_TRUE(shows(5, 100, 0x204060) && shows(5, 99, 0));
  display.act("click 1");  // the new run knows where the pointer is, though it has not moved
  ASSERT_TRUE(game.wait_for_output("run 3\n")) << game.output();

  display.ask_window_to_close();
  const Finished result = game.wait();
  EXPECT_EQ(result.status, 0) << result.err;
  // The last pixel of 1280x720: the picture has the size of the stage, though the window was
  // 640x560.
  EXPECT_EQ(engine::read_bitmap(shot).at(1279, 719), (engine::Rgba{0x30, 0x60, 0x90, 255}));
}

TEST_F(ScreenTest, AHeadlessScreenshotShowsTheLastFrameHoweverTheRunEnds) {
  // Both ways out are taken in the same call that adds the panel, so the picture is red only if
  // that frame is still drawn afterwards.
  for (const auto& [leave, status] : {std::pair("engine.Restart()", 0), {"os.exit(7)", 7}}) {
    const std::string script = fmt::format(
        "local engine = require 'engine' function leave() {} end {}", leave, kRedScreen);
    // Otherwise the picture of the first round could pass for that of the second.
    std::filesystem::remove(shot);
    const Finished result = Process(gf_command(dir.write_project("game", script), dir / "write",
                                               {"--frames", "2", "--screenshot", shot}))
                                .wait();
    ASSERT_EQ(result.status, status) << result.err;
    const engine::Bitmap picture = engine::read_bitmap(shot);
    EXPECT_EQ(picture.size, (engine::PixelSize{1280, 720}));
    EXPECT_EQ(picture.at(640, 360), kRed) << leave;
  }
}

TEST_F(ScreenTest, AFrameListPlaysFromWhenItIsAssigned) {
  dir.write("game/framelist/0001.swf",
            R"({"rate": 10, "loop": false, "frames": ["0x56060001", "0x5622007f"]})");
  const std::filesystem::path game = dir.write_project("game", R"(
    local engine = require "engine"
    local early, late = engine.Quad(), engine.Quad()
    for x, node in pairs { [-100] = early, [100] = late } do
      node.x, node.width, node.height, node.color = x, 50, 50, 0x0000ff
      engine.Stage().addChild(node)
    end
    engine.SetMainloop(function(time)
      early.img = 0x33000001
      if time > 100 then late.img = 0x33000001 end
    end))");
  ASSERT_EQ(Process(gf_command(game, dir / "write", {"--frames", "10", "--screenshot", shot}))
                .wait()
                .status,
            0);
  const engine::Bitmap picture = engine::read_bitmap(shot);
  // The stage's origin is its centre, so x = -100 and 100 are columns 540 and 740. `early` is
  // assigned the same list in each call; if that began the list anew, its first picture would
  // still be there in red.
  EXPECT_NE(picture.at(540, 360), kRed);
  EXPECT_EQ(picture.at(740, 360), kRed);
}

// A studio's game bears its own name, and a project that names none is "GF" again after a restart.
TEST_F(ScreenTest, TheWindowBearsTheTitleOfTheProjectThatRuns) {
  const VirtualDisplay display;
  dir.write("game/script/settings.lua", "return { title = '江湖 Story' }");
  // The script looks for the file `go` in each frame, so the test decides when the other project
  // takes over.
  const std::filesystem::path game =
      dir.write_project("game", fmt::format(R"(
    local engine = require "engine"
    print "game"
    engine.SetMainloop(function()
      if io.open([[{}]]) then engine.Restart(nil, [[{}]]) end
    end))",
                                            (dir / "go").string(), (dir / "plain").string()));
  dir.write_project("plain", R"(print "plain" require("engine").SetMainloop(function() end))");
  const auto titled = [&](const char* title) {
    return eventually([&] { return display.window_title() == title; }, std::chrono::seconds(10));
  };

  Process shown(command_for(game), display.environment());
  ASSERT_TRUE(shown.wait_for_output("game\n"));
  EXPECT_TRUE(titled("江湖 Story")) << display.window_title();
  dir.write("go", "");
  ASSERT_TRUE(shown.wait_for_output("plain\n")) << shown.output();
  EXPECT_TRUE(titled("GF")) << display.window_title();
  display.ask_window_to_close();
  EXPECT_EQ(shown.wait().status, 0);

  // Lua would readily turn 7 into a text; the game has to be refused instead.
  dir.write("game/script/settings.lua", "return { title = 7 }");
  const Finished unfit = Process(gf_command(game, dir / "write", {"--frames", "1"})).wait();
  EXPECT_EQ(unfit.status, 1);
  EXPECT_THAT(unfit.err, HasSubstr("`title` of the module 'settings' must be a text"));
}

TEST_F(ScreenTest, AScreenshotThatCannotBeWrittenIsAFailure) {
  // The second script asks for status 0 itself, from inside a pcall, and that must not hide the
  // failure.
  for (const char* script : {"", "pcall(os.exit, 0)"}) {
    const Finished result = Process(gf_command(dir.write_project("game", script), dir / "write",
                                               {"--frames", "0", "--screenshot", dir / "no/x.png"}))
                                .wait();
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("no/x.png"));
  }
}

TEST_F(ScreenTest, WithoutADisplayTheErrorSaysWhatToDo) {
  // `env -i` empties the environment, so no DISPLAY of the machine reaches the program.
  const Finished result = Process({"env", "-i", binary_dir() / "gf", dir.write_project("game", ""),
                                   "--write-dir", dir / "write", "--frames", "1"})
                              .wait();
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.err, HasSubstr("--headless"));
}

}  // namespace
}  // namespace gf::testing
