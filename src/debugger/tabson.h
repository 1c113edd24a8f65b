// Value structures: any debug-VM value described as a tree of plain maps and lists that the link
// can carry, with every table, function, coroutine and userdata described once and referred to by
// its id, so that shared and cyclic values stay so.
#pragma once

#include "debugger/datum.h"
#include "script/script.h"

namespace gf::debugger {

// No limits of its own: what it describes is bounded by the expansion that made it.
Datum dump(script::Value value);
// Marked "host" for a host snapshot, "sandbox" for anything else.
Datum dump_marked(script::Value value);
// The structure of a text, made without a VM, marked "sandbox": for the debugger's own messages.
Datum dump_text(const std::string& text);

}  // namespace gf::debugger
