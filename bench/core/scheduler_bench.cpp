/*
 * Registers ratios and figures whose work is done by functions of core/scheduler.lua; the code
 * here picks the function, the size passed to it and the limit. A ratio divides two timings from
 * the same run, while a figure is a number that the script returns itself. Constructing the
 * constants merely records them, and measuring starts later, from main.
 */
#include <fmt/core.h>

#include "harness/targets.h"

namespace gf::bench {
namespace {

Measurement scheduler(const char* name, script::Integer size = 0) {
  return script_measurement("core/scheduler.lua", name, size);
}

std::function<double()> scheduler_figure(const char* name, script::Integer size = 0) {
  return script_figure("core/scheduler.lua", name, size);
}

// The two sides differ only in size, so a frame whose cost grew in step with the parked programs
// would come near 100, far past 1.5.
const Ratio kParked("core: a frame of 20 programs beside 10,000 parked / beside 100",
                    scheduler("frames_beside_parked", 10'000),
                    scheduler("frames_beside_parked", 100), 1.5);
const Ratio kParkedWithOutsideEvents(
    "core: a frame of 20 programs and an event from outside beside 10,000 parked / beside 100",
    scheduler("frames_beside_parked_with_outside_events", 10'000),
    scheduler("frames_beside_parked_with_outside_events", 100), 1.5);

// The same count goes to both sides, so the division compares equal amounts of work, such as 1,000
// programs with 1,000 bare resumes.
Ratio resume_and_wait(script::Integer programs) {
  return {
      fmt::format("core: {} programs resume and wait / as many bare resumes and yields", programs),
      scheduler("frames", programs), scheduler("bare_resumes", programs), 25};
}

const Ratio kResume1k = resume_and_wait(1'000);
const Ratio kResume10k = resume_and_wait(10'000);
const Ratio kResume100k = resume_and_wait(100'000);

// Both sides run 100,000 programs in all, so the ratio is that of the cost per program.
const Ratio kResumeGrowth("core: resume and wait, a program among 100,000 / among 1,000",
                          scheduler("frames_per_all", 100'000), scheduler("frames_per_all", 1'000),
                          1.5);
const Ratio kStartGrowth("core: a start_program burst, a program among 100,000 / among 1,000",
                         scheduler("bursts_per_all", 100'000), scheduler("bursts_per_all", 1'000),
                         1.5);

// Size -1 is an operation with a twin, against direct calls of both.
Ratio call(script::Integer arguments, const std::string& what) {
  return {"core: call of a trivial operation / a direct call of a local function, " + what,
          scheduler("call", arguments), scheduler("direct_call", arguments), 5};
}

const Ratio kCall0 = call(0, "no argument");
const Ratio kCall1 = call(1, "1 argument");
const Ratio kCall3 = call(3, "3 arguments");
const Ratio kCallTwin = call(-1, "1 argument, with a twin");

// A limit of 0 is met only by a figure of 0 or less, so a single allocated byte misses it.
const Figure kCallGarbage(
    "core: bytes that a call without a twin allocates, most of 0, 1 and 3 "
    "arguments",
    scheduler_figure("call_garbage"), 0);
// A third of the 497 bytes that it was before cases were reused.
const Figure kResumeGarbage("core: bytes of garbage a program leaves at each resume and wait",
                            scheduler_figure("resume_garbage", 1'000), 165);
// 16 KiB over 100,000 frames is about 0.16 bytes a frame. Keeping even one byte at each would give
// about 98 KiB and miss.
const Figure kMemory("core: KiB gained over 100,000 frames of programs and actions",
                     scheduler_figure("memory_growth", 100'000), 16);

}  // namespace
}  // namespace gf::bench
