// The pieces of the module `gfview`, one source file each. All define functions of GF.
#pragma once

#include "script/script.h"

namespace gf::ui {

// The game's screen that is always there, below the others.
inline constexpr const char* kCommonScreen = "v_common";

void define_screen_functions(script::State state);
void define_save_data_functions(script::State state);
void define_node_factory(script::State state);
void define_table_loaders(script::State state);

}  // namespace gf::ui
