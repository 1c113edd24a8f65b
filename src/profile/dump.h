#pragma once

#include "script/state.h"

namespace gf::profile {

// GF.dump: prints a value with the tables inside it, down to `nesting` levels.
void dump(script::State state, script::Value value, script::Value description,
          script::Value nesting);

}  // namespace gf::profile
