#pragma once

#include "script/script.h"

namespace gf::launcher {

// The module n_common: the presentation twins of the launcher's operations.
void open_presentation(script::State state);

// The component classes c_loader and c_animation.
script::Table open_loading_screen(script::State state);
script::Table open_animation_screen(script::State state);

}  // namespace gf::launcher
