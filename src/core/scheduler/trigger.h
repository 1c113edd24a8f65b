// How events enter a context.
#pragma once

#include <optional>

#include "core/scheduler/context.h"

namespace gf::core {

// Counts the event toward a due save, then queues it or, in the exclusive phase, matches it at
// once. `values` are its name and arguments. Answers the event when its listeners are still to be
// called.
std::optional<script::Table> trigger(Context context, bool in_coroutine, script::Values values);

// Ends a native function by calling the listeners that match the event, if any. They may wait.
script::Results call_listeners(Context context, std::optional<script::Table> event);

void add_listener(Context context, script::Value callback, script::Table pattern);
void remove_listener(Context context, script::Value callback, script::Value name);

void define_listener_steps(const script::Library& steps);

}  // namespace gf::core
