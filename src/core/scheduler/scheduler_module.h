#pragma once

#include "core/scheduler/context.h"

namespace gf::core {

// The module `gevent`: the scheduler for scripts, each function taking a context's table first.
script::Table open_scheduler(script::State state);

bool is_event_queued(Context context, script::Value name);

// Whether a case that is not exclusive waits for the event and has no condition that says no.
bool is_event_awaited(Context context, script::Value name);

}  // namespace gf::core
