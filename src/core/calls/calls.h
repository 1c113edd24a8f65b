// The first half of the module `gfcall`: operations by name, and the lazy references that call
// them.
#pragma once

#include <functional>

#include "script/script.h"

namespace gf::core {

void define_lazy_references(const script::Library& gf);
void define_call_registry(const script::Library& gf);

// How many presentation twins each waiting thread that `keeps` selects is inside, as a list of
// {thread, depth}; and the depth given back to a thread that a save restored, which is inside them
// as it was.
script::Table twin_depths(script::State state, const std::function<bool(script::Value)>& keeps);
void restore_twin_depth(script::Value thread, script::Integer depth);

}  // namespace gf::core
