#pragma once

#include <span>
#include <string>

#include "persist/internals.h"

namespace gf::persist {

// The way through `chain`, in which each value holds the next, as a game's author would write it:
//   value[1].wait.talk[1].co (local 'node' at script/story.lua:12)
// It searches each holder for the next value, which spares the writer from noting every step.
std::string describe_path(std::span<const TValue> chain);

}  // namespace gf::persist
