#pragma once

#include "script/state.h"

namespace gf::profile {

// The module `gfengineprofile`: the operations beginProfile and endProfile, and the two calls with
// which the frame entry brackets a profiled frame. Its value holds its settings.
script::Table open_frame_profiler(script::State state);

}  // namespace gf::profile
