#pragma once

#include "script/script.h"

namespace gf::launcher {

// The module p_loader: the operations that install the game, update it and restart into it.
void open_program(script::State state);

}  // namespace gf::launcher
