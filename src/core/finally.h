#pragma once

#include "script/script.h"

namespace gf::core {

// The script function finally(cleanup, subject, f, ...), for a native function to tail-call. It is
// script::run_with_cleanup for an f that may wait.
script::Value finally(script::State state);

}  // namespace gf::core
