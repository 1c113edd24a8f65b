#pragma once

#include "script/script.h"

namespace gf::net {

// Lets `require` find the network client's modules.
void add_modules(script::State state);

}  // namespace gf::net
