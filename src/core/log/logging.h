#pragma once

#include "script/script.h"

namespace gf::core {

// The module `gflog`: the console, the log files, and helpers for texts and tables.
script::Table open_logging(script::State state);

// Whether `error_log` is the framework's errorLog while logging is on: it then prints what it logs.
bool prints_what_it_logs(script::State state, script::Value error_log);

}  // namespace gf::core
