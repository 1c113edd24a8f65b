/*
 * Runs the gf program as a separate process on small projects and checks its exit status, its
 * output and the files it leaves. Each test writes its scripts into a temporary folder, usually
 * through run(), which also limits the number of frames so that the process ends by itself. Status
 * 2 stands for bad arguments, 1 for an error at start-up or in a frame, and 0 for a run without
 * either.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <thread>

#include "platform/files.h"
#include "support/locations.h"
#include "support/process.h"

namespace gf::testing {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

class HostTest : public ::testing::Test {
 protected:
  Finished run(std::string_view script, int frames) {
    return run_gf(dir.write_project("game", script), dir / "write", frames);
  }

  TempDir dir;
};

TEST_F(HostTest, BadArgumentsAndFoldersThatAreNoProjectGiveStatus2) {
  const std::string game = dir.write_project("game", "");
  const std::vector<std::string> cases[] = {
      {"--no-such-flag"},
      {game, "--frames", "-1"},
      {game, "--frame-time", "soon"},
      {dir.path(), "--headless"},
      {game, "--headless", "--write-dir", game + "/script/gameinit.lua/x"},
  };
  // Copied, because the program's path is put in front.
  for (std::vector<std::string> command : cases) {
    command.insert(command.begin(), binary_dir() / "gf");
    const Finished result = Process(command).wait();
    EXPECT_EQ(result.status, 2) << command.back();
    EXPECT_NE(result.err, "");
  }
}

TEST_F(HostTest, FailedStartUpEndsTheRunAtOnce) {
  // The main loop is set before the error, so any frame that still ran would print something.
  const Finished result = run("require('engine').SetMainloop(print) error('no start')", 3);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, HasSubstr("script/gamestart.lua:1: no start"));
}

TEST_F(HostTest, AGameNameThatIsNoFolderNameGivesNoDefaultWritePath) {
  const std::string game = dir.write_project("game", "");
  // No write folder is given, so it would be derived from the game's name. Names like these could
  // lead out of the data folder or stand for the folder itself.
  for (const char* name : {"", "..", "a/b"}) {
    dir.write("game/script/settings.lua", fmt::format("return {{ game_name = '{}' }}", name));
    const Finished result = Process({binary_dir() / "gf", game, "--headless", "--frames", "1"},
                                    {"XDG_DATA_HOME=" + (dir / "data").string()})
                                .wait();
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_THAT(result.err, HasSubstr("is no folder name"));
  }
  // The refusal comes before anything is created.
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

TEST_F(HostTest, FrameErrorIsReportedAndTheNextFrameRuns) {
  // Frames are 16 ms apart, so the second one fails at 32. The third still prints 48, but the run
  // ends with status 1.
  const Finished result = run(
      "require('engine').SetMainloop(function(t) assert(t ~= 32, 'bad frame') print(t) end)", 3);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "16\n48\n");
  EXPECT_THAT(result.err, AllOf(HasSubstr("bad frame"), HasSubstr("stack traceback")));
}

TEST_F(HostTest, ModulesAndResourcesAreFoundInTheProjectFirst) {
  // A script directly in the script folder wins over one in a numbered folder, hence "top".
  dir.write("game/script/twice.lua", "return 'top'");
  dir.write("game/script/01_data/twice.lua", "return 'numbered'");
  // The three bytes in front are a byte order mark, which Lua itself would not accept as code. The
  // chunk's name shows that the project's own file was loaded.
  dir.write("game/script/07_task/json.lua", "\xef\xbb\xbfreturn debug.getinfo(1).source");
  dir.write("game/script/deep/er.lua", "return 'nested'");
  dir.write("game/image/0001.png", "first");
  dir.write("game/image/22/00ab.png", "second");
  dir.write("game/faces/0001.png", "third");
  // The entry in g_dir sends 0x56230001 to faces/0001.png, while 0x562200ab is found in image/22.
  // Missing files give false. With 0 frames only the start-up script runs.
  const Finished result = run(R"(
    print(require "twice", require "json", require "deep/er", type(require "const"))
    g_dir[0x06230000] = "faces"
    for _, id in ipairs { 0x56000001, 0x562200ab, 0x56230001, 0x56000002, 0x17000001 } do
      io.write(tostring(require("engine").LoadFile(id)), " ")
    end)",
                              0);
  EXPECT_EQ(result.out,
            "top\t@script/07_task/json.lua\tnested\ttable\nfirst second third false false ");
}

TEST_F(HostTest, RestartFinishesTheFrameThenStartsAfreshOnTheSameWritePath) {
  dir.write_project("write/installed", R"(
    local engine = require "engine"
    print("installed", left_over, engine.LoadFile(engine.WritePath "note"))
    engine.SetMainloop(function(t) print(t) engine.Restart("project/installed") end))");
  // Restart only asks: the WriteFile after it still runs, and the new project reads "kept". The
  // global left_over is gone because the scripts start in a new state.
  const Finished result = run(R"(
    local engine = require "engine"
    left_over = true
    engine.SetMainloop(function()
      engine.Restart("installed", engine.WritePath "installed")
      engine.WriteFile(engine.WritePath "note", "kept")
    end))",
                              2);
  EXPECT_EQ(result.status, 0);
  // The clock goes on over a restart, so the second frame is at 32. The restart asked for in that
  // last frame is still carried out.
  EXPECT_EQ(result.out, "installed\tnil\tkept\n32\ninstalled\tnil\tkept\n");
}

TEST_F(HostTest, ProjectsCallEachOtherInStatesOfTheirOwn) {
  // The two projects name each other, by paths relative to their own folders and under different
  // numbers: the tester is 0 to the game, the game is 1 to the tester.
  dir.write("game/script/settings.lua", "return { projects = { [0] = '../tester' } }");
  dir.write("tester/script/settings.lua", "return { projects = { [1] = '../game' } }");
  dir.write_project("tester", R"(
    function ask(text) return text .. tostring(secret) .. require("engine").RSCall(1, "tell") end
    function broken() error "in the tester" end)");
  // The tester has no secret and adds "nil", then calls back into the game, which is still waiting
  // for its own call, and gets "!". Errors cross between projects and can be caught by pcall.
  const Finished result = run(R"(
    local RSCall = require("engine").RSCall
    secret = "!"
    function tell() return secret end
    print(coroutine.wrap(RSCall)(0, "ask", "?"))
    for id, name in pairs { [0] = "broken", [5] = "ask" } do print(pcall(RSCall, id, name)) end)",
                              1);
  EXPECT_EQ(result.status, 0) << result.err;
  // Lua's pairs promises no order, so the parts are looked for one by one.
  EXPECT_THAT(result.out,
              AllOf(HasSubstr("?nil!\n"), HasSubstr("in the tester"), HasSubstr("no project 5")));
}

TEST_F(HostTest, KilledWriterLeavesTheOldFileOrTheNew) {
  // Each round writes a mebibyte of one digit, so a file mixed from two rounds would show
  // different digits.
  const auto game = dir.write_project("game", R"(
    local engine = require "engine"
    for round = 1, 1e5 do
      engine.WriteFile(engine.WritePath "save", tostring(round % 10):rep(1 << 20))
      print "written"
    end)");
  // The delays let the kill strike at different points of a write. Waiting for the first "written"
  // ensures that there is a file to find.
  for (int delay = 0; delay < 8; ++delay) {
    Process writer(gf_command(game, dir / "write"));
    ASSERT_TRUE(writer.wait_for_output("written"));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    writer.kill();
    const std::string saved = dir.read("write/save");
    // Compares length and content at once. An empty file fails too, as saved[0] is then a zero
    // character and the lengths differ.
    ASSERT_TRUE(saved == std::string(1 << 20, saved[0]));
  }
}

// Headless nothing is drawn, yet a game's own tests run so: what is missing is warned of all the
// same, once, and as drawing would: a frame list's frame when it is shown, and nothing hidden.
TEST_F(HostTest, HeadlessMissingImagesOnTheStageAreWarnedOfOnce) {
  dir.write("game/framelist/0001.swf", R"({"rate": 10, "frames": ["0x56000001", "0x56000002"]})");
  dir.write("game/image/0001.png", *platform::read_file(source_dir() / "sample/image/0001.png"));
  // The variable hides the method of the same name, hence this->run. The quads are added once, in
  // the second frame. Twelve frames of 16 ms reach 192, enough for the list to move on after 100
  // ms to its missing second image.
  const Finished run = this->run(R"(
    local GF = require "gf"
    local frame = 0
    local function quad(image, visible)
      local node = GF.Quad()
      node.width, node.height, node.img, node.visible = 10, 10, image, visible
      GF.Stage().addChild(node)
    end
    GF.SetMainloop(function()
      frame = frame + 1
      if frame == 2 then
        quad(0x56000009, true)
        quad(0x56000008, false)
        quad(0x33000001, true)
      end
    end))",
                                 12);
  EXPECT_EQ(run.err, "");
  for (const char* id : {"0x56000009", "0x56000002"}) {
    const std::string warning = fmt::format("Warning: image {} ", id);
    // Found once and not again after that place, although the quad stays on the stage for many
    // frames.
    const std::size_t first = run.out.find(warning);
    EXPECT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(warning, first + 1), std::string::npos) << run.out;
  }
  EXPECT_THAT(run.out, AllOf(Not(HasSubstr("0x56000008")), Not(HasSubstr("0x56000001 "))));
}

}  // namespace
}  // namespace gf::testing
