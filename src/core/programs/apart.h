// For native code that triggers events where the game's listeners may hear them.
#pragma once

#include "core/framework.h"
#include "core/programs/logic_context.h"
#include "core/scheduler/pool.h"

namespace gf::core {

// Calls `function` from native code, which cannot wait. Inside a coroutine, the events that it
// triggers reach the listeners, and one of them may wait: so there it runs in a pooled coroutine of
// its own, where such a listener waits until the scheduler resumes it like any other, and the
// caller goes on at once. An error in it is that coroutine's to report, and the caller goes on all
// the same. On the main thread no listener hears, and it is a plain call.
template <typename... Args>
void call_apart(script::Function function, const Args&... args) {
  const script::State state = function.state();
  if (state.is_main_thread()) {
    function(args...);
    return;
  }
  const Context context = logic_context(state);
  const script::Coroutine apart =
      pooled_coroutine(function, state.value(script::nil), context.pool());
  context.adopt(apart);
  apart.resume(args...);
}

// GF.trig_event, called apart.
template <typename... Args>
void trigger_apart(script::State state, const Args&... args) {
  call_apart(framework(state)["trig_event"].as<script::Function>(), args...);
}

}  // namespace gf::core
