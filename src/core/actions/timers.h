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

// The programs of a logic context that sleep, and the coroutines that it has adopted, as a list of
// {coroutine, game time left}; an adopted one's entry has a third element, true. A node's time
// scale is not part of it: a node cannot be saved.
script::Table sleeping_programs(script::Value context);
inline constexpr int kAdoptedSleeper = 3;

// Puts a restored coroutine back to sleep for the game time left, unscaled.
void sleep_again(script::Value coroutine, double left);

}  // namespace gf::core
