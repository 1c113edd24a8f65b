// The module `gfaction`: presentation routines that run in an event context of their own.
#pragma once

#include "core/scheduler/context.h"
#include "script/script.h"

namespace gf::core {

void open_actions(script::State state);

Context action_context(script::State state);

void define_action_runs(const script::Library& gf);
void define_action_events(const script::Library& gf);

}  // namespace gf::core
