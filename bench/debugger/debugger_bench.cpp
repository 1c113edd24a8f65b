#include "harness/targets.h"
#include "support/debug_frontend.h"

namespace gf::bench {
namespace {

// With a front end that has set a line breakpoint in a file that never runs.
Measurement attached() {
  return [](benchmark::State& timer) {
    testing::DebugFrontEnd frontend;
    const std::uint16_t port = frontend.listen(
        {{"blackboxes", debugger::Datum::array()},
         {"breakpoints", {{{"event", "line"}, {"file", "@script/never.lua"}, {"line", 3}}}}});
    script_measurement("debugger/call_heavy.lua", "attached", port)(timer);
  };
}

const Ratio kAttached("debugger: attached, a breakpoint elsewhere / no debugger", attached(),
                      script_measurement("debugger/call_heavy.lua", "alone"), 3.0);
const Ratio kNotStarted("debugger: not started / no debugger",
                        script_measurement("debugger/call_heavy.lua", "not_started"),
                        script_measurement("debugger/call_heavy.lua", "alone"), 1.1);

}  // namespace
}  // namespace gf::bench
