// The rows of the call profiler. They are script tables in the profiler's table, where a developer
// can read them at any time.
#pragma once

#include <string>

#include "script/state.h"

namespace gf::profile {

// `funcinfo` is what debug.getinfo gives.
script::Table title_of(script::Table funcinfo);
script::Table row_of(script::Table profiler, script::Table funcinfo);  // made when absent

// "name,source,line"
std::string title_text(script::Table title);

void note_call(script::Table row, double now);
void note_return(script::Table row, double now);

// Sorts the rows by time, gives operations their names, and answers the report.
std::string call_report(script::Table profiler);

}  // namespace gf::profile
