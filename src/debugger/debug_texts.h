// One-line texts of the records of host inspection, for tracing the debugger itself: a frame as
// the VM gives it, a step record and a stack record. A field that the record lacks reads "nil".
//
// In the debug VM they are the `format_*` and `print_*` functions of "quon/debugvm/rdaux"; the
// `print_*` ones print the text followed by any further arguments.
#pragma once

#include <string>

#include "debugger/datum.h"
#include "script/state.h"

namespace gf::debugger {

// `frame` holds `what`, `namewhat`, `name`, `source` and `currentline`.
std::string format_frame(const Datum& frame, const Datum& event);
std::string format_step(const Datum& step);
std::string format_stack(const Datum& stack);

// Makes "quon/debugvm/rdaux" available to `require` in the debug VM.
void add_rdaux_module(script::State debug);

}  // namespace gf::debugger
