/*
 * Times one Lua workload under different profiling tools, each chosen by the name of a function in
 * the table that call_heavy.lua returns. Every measurement builds its own output folder, clock and
 * host. The chosen function is called once, untimed, and returns the work that the loop then
 * times.
 */
#include "harness/targets.h"
#include "host/system_clock.h"
#include "script/modules.h"
#include "support/locations.h"
#include "support/test_host.h"

namespace gf::bench {
namespace {

// Not a script_measurement: reading the real processor clock is much of what a profiler costs.
Measurement call_heavy(const char* tool) {
  return [=](benchmark::State& timer) {
    const auto source = testing::source_dir();
    const testing::TempDir output;
    host::SystemClock clock(std::nullopt);
    // The host uses the clock and the output folder, so both are declared before it and outlive
    // it.
    host::Host host({source / "tests/project", source / "res/common", output.path(), output.path()},
                    clock, [](std::string_view) {});
    host.session().vm().run([&](script::State state) {
      state.globals().set("print", state.function("print", [] {}));
      const auto work =
          script::load_script(state, source, "bench/profile/call_heavy.lua")()[tool]();
      while (timer.KeepRunningBatch(timer.max_iterations)) work(timer.max_iterations);
    });
  };
}

const Ratio kHotLines("profile: sampling lines / unprofiled", call_heavy("HOT_FUNC"),
                      call_heavy("unprofiled"), 1.3);
const Ratio kDurations("profile: sampling durations / unprofiled", call_heavy("DURATION_FUNC"),
                       call_heavy("unprofiled"), 1.3);
// The limit of 0.5 lets the profiler take at most half the time of the script's hook.
const Ratio kCalls("profile: the call profiler / the same hook as a script",
                   call_heavy("call_profiler"), call_heavy("script_hook"), 0.5);

}  // namespace
}  // namespace gf::bench
