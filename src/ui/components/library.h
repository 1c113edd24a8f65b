// The component library. Each function makes the class that is the module's value.
#pragma once

#include "script/script.h"

namespace gf::ui {

// The launcher has simpler editions of three components.
enum class Edition { Library, Launcher };

script::Table open_button(script::State state, Edition edition);
script::Table open_slider(script::State state, Edition edition);
script::Table open_scroll_view(script::State state, Edition edition);
script::Table open_grid(script::State state);
script::Table open_row(script::State state);
script::Table open_column(script::State state);
script::Table open_text_sizer(script::State state);
script::Table open_container_sizer(script::State state);

}  // namespace gf::ui
