#pragma once

#include "script/script.h"

namespace gf::ui {

// The module `gfcom`, which defines GF.com.
void open_component_classes(script::State state);

}  // namespace gf::ui
