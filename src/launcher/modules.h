#pragma once

#include "script/script.h"

namespace gf::launcher {

// Lets `require` find the git command queue, the git client and the launcher project's native
// modules.
void add_modules(script::State state);

}  // namespace gf::launcher
