// Sleeping in game time. GF.__timer lists the sleepers as {target, coroutine, scaled clock, node}.
#pragma once

#include "script/script.h"

namespace gf::core {

void define_timers(const script::Library& gf);

// Advances every timer to the frame time, and resumes those that are due, the latest made first.
void tick_timers(script::State state, script::Value frame_time);

script::Table timer_list(script::State state);
script::Value sleeper_of(script::Value timer);

// Answers whether the coroutine had any.
bool cancel_timers(script::Value coroutine);

}  // namespace gf::core
