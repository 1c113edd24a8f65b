// The check that every way of registering a case makes before the case goes into a context.
#pragma once

#include "script/script.h"

namespace gf::core {

// Raises, naming the wait, the case and what is wrong, unless element 1 is a text: events are
// triggered by name only, so a case without one could never fire. `level` is that of fail_at.
void check_case(const char* wait, script::Value id, script::Table wait_case, int level = 1);

}  // namespace gf::core
