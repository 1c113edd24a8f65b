#pragma once

#include "script/script.h"

namespace gf::core {

// The module `gflog`: the console, the log files, and helpers for texts and tables.
script::Table open_logging(script::State state);

}  // namespace gf::core
