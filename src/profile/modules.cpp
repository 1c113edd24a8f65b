/*
 * Registers the openers of the profiling tools, each under the name that a script passes to
 * `require`.
 */
#include "profile/modules.h"

#include "profile/call_profiler.h"
#include "profile/frame_profiler.h"
#include "profile/snapshot_commands.h"
#include "script/modules.h"

namespace gf::profile {

void add_modules(script::State state) {
  script::add_module(state, "gfengineprofile", open_frame_profiler);
  script::add_module(state, "gfprofile", open_call_profiler);
  script::add_module(state, "gfsnapshot", open_snapshot_commands);
}

}  // namespace gf::profile
