// The first half of the module `gfcall`: operations by name, and the lazy references that call
// them.
#pragma once

#include "script/script.h"

namespace gf::core {

void define_lazy_references(const script::Library& gf);
void define_call_registry(const script::Library& gf);

}  // namespace gf::core
