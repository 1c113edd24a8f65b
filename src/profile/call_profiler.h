#pragma once

#include "script/state.h"

namespace gf::profile {

// The module `gfprofile`, which counts and times every call between onStart and onStop.
script::Table open_call_profiler(script::State state);

}  // namespace gf::profile
