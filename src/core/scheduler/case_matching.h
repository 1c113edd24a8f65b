#pragma once

#include "script/script.h"

namespace gf::core {

// A new list of the cases or listener records in `candidates` that match the event, one for each
// group. The lowest priority comes first and, among equals, the one registered last; so the best
// match is at the end. Each has its `e` set to the event.
script::Table collect_matches(script::Table candidates, script::Table event);

}  // namespace gf::core
