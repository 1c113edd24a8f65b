/*
 * Checks that restarting the script state also ends the debugger's link. A script starts the
 * debugger and asks for a restart, and the front end watches the connection before and after the
 * host carries it out.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "support/debug_frontend.h"
#include "support/test_host.h"

namespace gf::testing {
namespace {

// Polls up to 500 times, 10 ms apart, so true takes about five seconds, while false returns as
// soon as the link is seen closed.
bool stays_connected(DebugFrontEnd& frontend) {
  for (int tries = 0; tries < 500 && frontend.is_connected(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return frontend.is_connected();
}

TEST(DebuggerRestart, EndsTheDebuggerWithTheScriptState) {
  DebugFrontEnd frontend;
  const std::uint16_t port = frontend.listen(
      {{"blackboxes", debugger::Datum::array()}, {"breakpoints", debugger::Datum::array()}});
  TestHost test;
  test.run_script(fmt::format(R"(
    require("quon/bridge").start("quon/debugvm/main", {{ host = "127.0.0.1", port = {} }})
    require("engine").Restart())",
                              port));
  ASSERT_TRUE(frontend.wait_for("sessionPrepare", 1, 10'000));
  // The script has only requested the restart so far, so the link must still stand here.
  EXPECT_TRUE(frontend.is_connected());
  test.host.restart_if_requested();
  EXPECT_FALSE(stays_connected(frontend));
}

}  // namespace
}  // namespace gf::testing
