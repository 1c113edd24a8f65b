#pragma once

#include "script/script.h"

namespace gf::core {

// The module `gfbase`: GF before any module has added to it.
script::Table open_base(script::State state);

// The module `gf`: loads the whole framework, and answers GF.
script::Table open_root(script::State state);

}  // namespace gf::core
