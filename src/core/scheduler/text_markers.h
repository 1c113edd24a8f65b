#pragma once

#include <string_view>

#include "script/script.h"

namespace gf::core {

// Whether expanding the text would change it.
bool has_markers(std::string_view text);

// Ends a native function with the text, each "@operation#" in it replaced by the result of
// gf.call(operation), which may wait.
script::Results expand_markers(script::State state, std::string_view text, script::Value gf);

void define_marker_steps(const script::Library& steps);

}  // namespace gf::core
