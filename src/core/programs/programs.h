// The module `gfcall`. Its second half, one source file a subject, is the game's interface to the
// logic context.
#pragma once

#include "script/script.h"

namespace gf::core {

void open_calls(script::State state);

void define_cases(const script::Library& gf);
void define_waits(const script::Library& gf);
void define_case_queries(const script::Library& gf);
void define_programs(const script::Library& gf);
void define_events(const script::Library& gf);
void define_queue_queries(const script::Library& gf);
void define_remote_events(const script::Library& gf);
void add_logic_tick(script::State state);

}  // namespace gf::core
