#pragma once

#include "script/script.h"

namespace gf::ui {

// Lets `require` find the UI manager, the component mechanism and the component library.
void add_modules(script::State state);

}  // namespace gf::ui
