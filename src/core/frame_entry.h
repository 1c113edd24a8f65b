#pragma once

#include "script/script.h"

namespace gf::core {

// GF.main. It may be entered again from inside a frame, as the replay after a load does.
void run_frame(script::State state, script::Value time);

}  // namespace gf::core
