#pragma once

#include "profile/snapshot.h"
#include "script/state.h"

namespace gf::profile {

// Every table, function, coroutine and userdata that the VM's registry keeps alive, the most
// referenced first. Each is named by a path that keeps it alive. No metamethod is run.
Snapshot take_snapshot(script::State state);

}  // namespace gf::profile
