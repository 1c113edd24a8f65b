#pragma once

#include "script/state.h"

namespace gf::debugger {

// The debugger's native modules inside the debug VM.
void add_debug_vm_modules(script::State debug);

}  // namespace gf::debugger
