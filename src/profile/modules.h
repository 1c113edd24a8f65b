#pragma once

#include "script/state.h"

namespace gf::profile {

// Makes the profilers and the memory snapshot commands available to `require`.
void add_modules(script::State state);

}  // namespace gf::profile
