#include "harness/targets.h"

namespace gf::bench {
namespace {

Measurement scheduler(const char* name, script::Integer size = 0) {
  return script_measurement("core/scheduler.lua", name, size);
}

const Ratio kParked("core: a frame of 20 programs beside 10,000 parked / beside 100",
                    scheduler("frames_beside_parked", 10'000),
                    scheduler("frames_beside_parked", 100), 1.5);
const Ratio kResume("core: 1,000 programs resume and wait / 1,000 bare resumes and yields",
                    scheduler("frames", 1000), scheduler("bare_resumes", 1000), 40);
const Ratio kCall("core: call of a trivial operation / a direct call", scheduler("call"),
                  scheduler("direct_call"), 5);
const Figure kMemory("core: KiB gained over 100,000 frames of programs and actions",
                     script_figure("core/scheduler.lua", "memory_growth", 100'000), 16);

}  // namespace
}  // namespace gf::bench
