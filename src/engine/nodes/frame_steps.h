// The display's share of a frame. Engine::run_frame has the order.
#pragma once

#include "script/script.h"

namespace gf::engine {

void deliver_pointer_input(script::State state);
void update_components(script::State state);
void advance_animations(script::State state);
void lay_out_stage(script::State state);

}  // namespace gf::engine
