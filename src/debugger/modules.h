#pragma once

#include "script/state.h"

namespace gf::debugger {

// Makes the bridge and the host's `console` and `debugger` tables available to `require`.
void add_modules(script::State state);

}  // namespace gf::debugger
