/*
 * Builds the table through which scripts drive an event context. Scripts hand over the context as
 * a plain table, so the functions here wrap it in a Context for the length of one call and pass
 * the rest on. Queries and removals that walk a list settle it first, so that entries already
 * taken or noted to go are not seen. Functions that end in a call which may wait rely on named
 * steps, which are registered before the module's table is filled.
 */
#include "core/scheduler/scheduler_module.h"

#include "core/framework.h"
#include "core/scheduler/event_record.h"
#include "core/scheduler/pending_removals.h"
#include "core/scheduler/text_markers.h"
#include "core/scheduler/tick.h"
#include "core/scheduler/trigger.h"

namespace gf::core {
namespace {

using script::Library;
using script::State;
using script::Table;
using script::Value;
using script::Values;

// The function with a context's table in place of its Context parameter.
template <typename Result, typename... Parameters>
auto on_table(Result (*function)(Context, Parameters...)) {
  return [=](Table table, Parameters... rest) { return function(Context(table), rest...); };
}

// The same for a const method of Context: the table becomes the object it is called on.
template <typename Result, typename... Parameters>
auto on_table(Result (Context::*method)(Parameters...) const) {
  return [=](Table table, Parameters... rest) { return (Context(table).*method)(rest...); };
}

void define_waits(const Library& gevent) {
  gevent.define("newctx", [](State state) { return Context::create(state).table(); });
  gevent.define("add_wait", on_table(&Context::add_wait));
  gevent.define("remove_wait", on_table(&Context::remove_waits));
  gevent.define("start_program", on_table(&Context::start_program));
  gevent.define("get_co", on_table(&Context::coroutine_named));
  gevent.define("IsEventWaitExist", on_table(is_event_awaited));
  gevent.define("removeby_co", [](Table list, Value coroutine) {
    // The note counts entries from the list's front, so it must be worked off before other
    // removals shift them.
    pending::settle(list);
    // Without this test a nil coroutine would match entries that have no `co`.
    if (coroutine) remove_entries(list, [&](Value entry) { return entry["co"] == coroutine; });
  });
  gevent.define("removeby_name", [](Table list, Table names, Value name) {
    pending::settle(list);
    // The name is looked up through the entry's coroutine; the entry itself is not asked for one.
    remove_entries(list, [&](Value entry) { return names[entry["co"]] == name; });
  });
}

void define_ticks(const Library& gevent) {
  gevent.define("tick", [](Table context) { tick(Context(context)); });
  gevent.define("next_pending", on_table(next_pending));
  gevent.define("try_tick_mono_wait", on_table(try_exclusive_event));
  gevent.define("tick_event", [](State state, Table /*context*/, Value cases, Table event,
                                 std::optional<Table> out) {
    // Without `out` the answer is the best case alone; with it the matches are appended there and
    // nothing is answered.
    if (!out) return state.results(best_match(cases, event));
    append_matches(cases, event, *out);
    return state.results();
  });
  gevent.define("try_send_net_event", offer_to_network);
}

void define_events(const Library& gevent) {
  // Listeners are called from here only for an event raised in a coroutine outside the exclusive
  // phase. Otherwise trigger answers no event, and call_listeners then ends without a call.
  gevent.define("trig_event", [](Table table, bool in_coroutine, Values values) {
    const Context context(table);
    return call_listeners(context, trigger(context, in_coroutine, values));
  });
  gevent.define("add_callback", on_table(add_listener));
  gevent.define("remove_callback", on_table(remove_listener));
  gevent.define("tick_callback", on_table(call_listeners));
  gevent.define("clear_event_queue", [](Table context) { Context(context).events().clear(); });
  gevent.define("IsEventInQueue", on_table(is_event_queued));
  gevent.define("parse_event", split_event_name);
  gevent.define("parse_string", expand_markers);
}

void define_locks(const Library& gevent) {
  gevent.define("LockEventAndProgramQueue", on_table(&Context::lock));
  gevent.define("UnlockEventAndProgramQueue", on_table(&Context::unlock));
  gevent.define("IsEventAndProgramQueueLocked", on_table(&Context::is_locked));
  gevent.define("LockEventQueue", [](Table context) { Context(context).events().lock(); });
  gevent.define("UnlockEventQueue", [](Table context) { Context(context).events().unlock(); });
  // What scripts know as one program queue is two lists here, the matched cases to resume and the
  // programs to start, so both are locked together.
  gevent.define("LockProgramQueue", [](Table context) {
    Context(context).resumes().lock();
    Context(context).starts().lock();
  });
  gevent.define("UnlockProgramQueue", [](Table context) {
    Context(context).resumes().unlock();
    Context(context).starts().unlock();
  });
}

}  // namespace

bool is_event_queued(Context context, Value name) {
  // An event that was taken but still stands in the list would otherwise be reported as queued.
  context.settle();
  for (const Value event : context.events().list().elements()) {
    if (event[1] == name) return true;
  }
  return false;
}

bool is_event_awaited(Context context, Value name) {
  context.settle();
  const Value cases = context.waits()[name];
  // A name that is not a string answers false, even if there is a list under it.
  if (!name.is_string() || !cases) return false;
  for (const Value wait_case : cases.elements()) {
    const Value condition = wait_case["cond"];
    // One case is enough. A case whose `cond` is not a function counts at once; otherwise the
    // condition is called without arguments, and a refusal moves on to the next case.
    if (!condition.is_function() || condition().is_true()) return true;
  }
  return false;
}

Table open_scheduler(State state) {
  state.require("co");
  const Library steps = internals(state, "scheduler");
  define_listener_steps(steps);
  define_marker_steps(steps);

  const Library gevent(state.table(), "gevent");
  define_waits(gevent);
  define_ticks(gevent);
  define_events(gevent);
  define_locks(gevent);
  return gevent.table();
}

}  // namespace gf::core
