/*
 * Runs one frame: the functions in GF.update are called in list order, and unless one of them ends
 * the frame, the test project's main loop follows. While GF._isProfiling is true, the hooks run
 * between the profiler's begin and end calls. The state holds one flag for an open measurement,
 * which nested frames share.
 */
#include "core/frame_entry.h"

#include "core/framework.h"
#include "script/finally.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

struct ProfilingBracket {
  bool open = false;
};

// Answers whether a hook ended the frame early.
bool run_hooks(Table gf, Value time) {
  script::Integer index = 0;
  for (const Value hook : gf["update"].elements()) {
    if (hook(time, ++index)) return true;
  }
  return false;
}

// A frame inside a profiled frame is part of that frame's measurement.
bool run_hooks_profiled(Table gf, Value time) {
  auto& bracket = gf.state().instance<ProfilingBracket>();
  if (bracket.open) return run_hooks(gf, time);

  const auto now = std::floor(gf["GetGameTime"]().as<double>());
  gf["beginProfileBinary"](fmt::format("{:.0f}", now));
  bracket.open = true;
  bool ended_early = false;
  // The cleanup must run even if a hook raises an error; a flag left open would keep later frames
  // from being measured.
  script::run_with_cleanup(
      gf.state(), [&] { ended_early = run_hooks(gf, time); },
      [&] {
        bracket.open = false;
        gf["endProfileBinary"]();
      });
  return ended_early;
}

}  // namespace

void run_frame(State state, Value time) {
  const Table gf = framework(state);
  if (gf["_isProfiling"].is_true() ? run_hooks_profiled(gf, time) : run_hooks(gf, time)) return;

  const Value test_project = gf["testID"];
  // Project 0 is valid; a negative testID means that no main loop is called.
  if (test_project && test_project.as<double>() >= 0) gf["RSCall"](test_project, "mainloop", "");
}

}  // namespace gf::core
