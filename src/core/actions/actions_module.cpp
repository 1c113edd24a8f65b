/*
 * Keeps one replaceable event context for presentation routines and drives it from a frame hook.
 * Each frame resumes the sleepers that are due, then ticks the context. Opening the module defines
 * the script functions, makes the first context and only then adds the hook, which reads that
 * context.
 */
#include "core/actions/actions.h"
#include "core/actions/animation_helpers.h"
#include "core/actions/timers.h"
#include "core/framework.h"
#include "core/scheduler/tick.h"

namespace gf::core {
namespace {

using script::State;

constexpr script::RegistryKey kActionContext{"actions' context"};

// What waited in the old context and the old timer list is abandoned.
void clear_actions(State state) {
  state.store(kActionContext, Context::create(state).table());
  framework(state).set("__timer", state.table());
}

void run_actions_tick(State state, script::Value frame_time) {
  tick_timers(state, frame_time);
  // Read after the timers, since a sleeper resumed there may have called ClearAction.
  const Context context = action_context(state);
  tick(context, [&] { return action_context(state).table() != context.table(); });
}

}  // namespace

Context action_context(State state) {
  return Context(state.stored(kActionContext).as<script::Table>());
}

void open_actions(State state) {
  state.require("gevent");
  const script::Library gf = exports(state);
  define_timers(gf);
  define_action_runs(gf);
  define_action_events(gf);
  define_animation_helpers(gf);
  gf.define("ClearAction", clear_actions);
  clear_actions(state);
  add_frame_hook(state, "update.actions", run_actions_tick);
}

}  // namespace gf::core
