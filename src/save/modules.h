#pragma once

#include "script/script.h"

namespace gf::save {

// `gfsave`, the older layout, and `gfsave_newdata`. The framework's root loads one of the two.
void add_modules(script::State state);

}  // namespace gf::save
