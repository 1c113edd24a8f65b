// Running an event context.
#pragma once

#include <functional>
#include <optional>

#include "core/scheduler/context.h"

namespace gf::core {

// Starts queued programs and resumes matched cases until nothing is pending, an exclusive case is
// registered or `abandoned` holds. In the exclusive phase it takes one step of that instead.
void tick(Context context, const std::function<bool()>& abandoned = nullptr);

// The program record or the case to resume next.
std::optional<script::Table> next_pending(Context context);

// Tries the first queued event that is named like the newest exclusive case.
void try_exclusive_event(Context context);

// Makes the best of the exclusive cases that match the event the one to resume at the next tick.
void choose_exclusive_case(Context context, script::Table event, bool main_thread);

// These match an event against a list of cases, which may be nil, and offer it to the network
// hooks.
script::Value best_match(script::Value cases, script::Table event);
void append_matches(script::Value cases, script::Table event, script::Table out);

void offer_to_network(script::Table event);

}  // namespace gf::core
