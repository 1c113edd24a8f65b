// The native half of testing.lua.
#include "support/script_fixture.h"

namespace gf::testing {
namespace {

// The functions keep a reference to test, so it must live as long as scripts can call them.
script::Table open_test_host(script::State owner, TestHost& test) {
  const script::Library library(owner.table(), "test_host");
  library.define("frames", [&](std::optional<int> count) {
    // frames() runs one frame; zero or a negative count runs none.
    for (int i = 0; i < count.value_or(1); ++i) test.host.run_frame();
  });
  // Sets the time outright, while the two pass_ functions add to theirs.
  library.define("set_frame_time", [&](std::int64_t time) { test.clock.frame_time = time; });
  library.define("pass_wall_seconds", [&](std::int64_t seconds) { test.clock.wall += seconds; });
  library.define("pass_processor_seconds",
                 [&](double seconds) { test.clock.processor += seconds; });
  library.define("wall_seconds", [&] { return test.clock.wall; });
  library.define("pending_restart",
                 [&]() -> std::optional<std::string> { return test.host.pending_restart(); });
  library.define("take_host_errors", [&](script::State state) {
    const script::Table errors = state.table();
    // The exchange empties the list, so an error is handed out once and a second call gives an
    // empty table.
    for (const std::string& error : std::exchange(test.errors, {})) errors.append(error);
    return errors;
  });
  return library.table();
}

const ScriptFixture kTestHost("test_host", open_test_host);

}  // namespace
}  // namespace gf::testing
