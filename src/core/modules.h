#pragma once

#include "script/script.h"

namespace gf::core {

// Lets `require` find the core's modules.
void add_modules(script::State state);

}  // namespace gf::core
