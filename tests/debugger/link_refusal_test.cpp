// Front ends that would hold the game or its memory: the game says why its link is gone, and runs
// on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <csignal>

#include "support/debug_frontend.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace gf::testing {
namespace {

// The project "game" of `dir`, run for as long as a test needs with its debugger linked to
// `frontend`, which has no rules to give.
Process start_debugged(DebugFrontEnd& frontend, const TempDir& dir) {
  const std::uint16_t port = frontend.listen(
      {{"blackboxes", debugger::Datum::array()}, {"breakpoints", debugger::Datum::array()}});
  dir.write("game/script/gameinit.lua",
            fmt::format(R"(require("quon/bridge").start("quon/debugvm/main",
                                                     {{ host = "127.0.0.1", port = {} }}))",
                        port));
  return Process(gf_command(dir / "game", dir / "write", {"--frames", "100000000"}));
}

TEST(DebuggerLink, AFrameTooLongToTakeIsToldOfWhereTheGameRuns) {
  DebugFrontEnd frontend;
  const TempDir dir;
  dir.write_project("game", "print 'the game runs'");
  Process game = start_debugged(frontend, dir);
  ASSERT_TRUE(frontend.wait_for("sessionPrepare", 1, 10'000));
  frontend.flood(std::string(4, '\xff'), std::size_t{64} << 20);
  ASSERT_TRUE(frontend.wait_for_close(10'000));
  ASSERT_TRUE(game.wait_for_output("the game runs\n"));
  const Finished run = game.kill();
  EXPECT_EQ(run.status, -SIGKILL) << "the game ended by itself: " << run.err;
  EXPECT_THAT(run.err, ::testing::HasSubstr("debugger: the front end announced a frame of "
                                            "4294967295 bytes, past the longest of 16777216 that "
                                            "it may send; the link is dropped\n"));
}

TEST(DebuggerLink, AFrontEndThatStopsReadingIsDroppedWhileTheGamePrints) {
  DebugFrontEnd frontend;
  const TempDir dir;
  // 200 MiB of output by the last line, far more than waits anywhere on the way.
  dir.write_project("game", R"(
    local console = require "quon/hostvm/console"
    local text, frames = ("x"):rep(64 << 10), 0
    require("engine").SetMainloop(function()
      frames = frames + 1
      console.log(text)
      if frames == 3200 then print "the game runs" end
    end))");
  Process game = start_debugged(frontend, dir);
  ASSERT_TRUE(frontend.wait_for("sessionPrepare", 1, 10'000));
  frontend.set_reading(false);
  ASSERT_TRUE(game.wait_for_output("the game runs\n"));
  frontend.set_reading(true);
  EXPECT_TRUE(frontend.wait_for_close(10'000));
  const Finished run = game.kill();
  EXPECT_EQ(run.status, -SIGKILL) << "the game ended by itself: " << run.err;
  EXPECT_THAT(run.err, ::testing::HasSubstr("debugger: the front end has stopped reading, with "
                                            "more than 16 MiB waiting for it; the link is "
                                            "dropped\n"));
}

}  // namespace
}  // namespace gf::testing
