#pragma once

#include "script/state.h"

namespace gf::profile {

// The module `gfsnapshot`: the operations BeginSnaoshot, EndSnaoshot and collectgarbage.
void open_snapshot_commands(script::State state);

}  // namespace gf::profile
