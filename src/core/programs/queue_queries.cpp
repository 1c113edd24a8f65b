// The logic context's queues, locks and exclusive cases, as games look at and change them.
#include "core/framework.h"
#include "core/programs/logic_context.h"
#include "core/programs/programs.h"
#include "core/scheduler/scheduler_module.h"

namespace gf::core {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;
using script::Values;

// True for an empty queue as well. The autosave in the logic tick waits for this, so per-frame
// events, which each tick triggers, must not count as work left.
bool only_per_frame_events_ready(State state) {
  const Context context = logic_context(state);
  // A context that has no event table yet has nothing queued, and is answered before anything
  // tries to use the queue.
  if (!context.table()["event"].is_table()) return true;
  context.settle();
  const Queue events = context.events();
  // Starts at the queue's front, which need not be position 1.
  for (Integer i = events.front(); i <= events.list().size(); ++i) {
    const script::Scope scope(state);
    if (!is_per_frame_event(events.list()[i][1])) return false;
  }
  return true;
}

bool no_program_ready(State state) {
  const Context context = logic_context(state);
  // As with events, a missing table counts as empty and has to be ruled out before starts is
  // asked.
  return !context.table()["pending_start"].is_table() || !context.starts().has_ready();
}

// Compares only as many elements as are given: "hit", 3 matches the event "hit", 3, 7 but not
// "hit", 4. With nothing given, any event matches.
bool begins_with(Value event, Values leading) {
  for (int i = 0; i < leading.size(); ++i) {
    if (event[i + 1] != leading[i]) return false;
  }
  return true;
}

// Gives true or no value, never false.
std::optional<bool> find_event(State state, Values leading) {
  logic_context(state).settle();
  for (const Value event : logic_context(state).events().list().elements()) {
    if (begins_with(event, leading)) return true;
  }
  return std::nullopt;
}

void log_context(State state, Value hide_detail) {
  const Table gf = framework(state);
  gf["log"]("[gfcall]->LogEventInfo");
  // Settled first, so the log shows the state that the queries here would work on.
  logic_context(state).settle();
  gf["logtable"](logic_context(state).table(), hide_detail);
}

void define_exclusive_cases(const script::Library& gf) {
  gf.define("IsMonoWaitEmpty",
            [](State state) { return !logic_context(state).in_exclusive_phase(); });
  gf.define("GetMonoWaitCount", [](State state) {
    const Context context = logic_context(state);
    // Outside the exclusive phase the count is 0, without a look at the list.
    return context.in_exclusive_phase() ? context.exclusive_cases().size() : 0;
  });
  // Hands out the context's own table, not a copy, so changes made to it by the caller take effect
  // in the context. SetMonoWait likewise stores the very table it is given.
  gf.define("GetMonoWait", [](State state) { return logic_context(state).table()["mono_wait"]; });
  gf.define("SetMonoWait",
            [](State state, Table cases) { logic_context(state).table().set("mono_wait", cases); });
  // Puts a new table in place of the old one, so a table obtained earlier from GetMonoWait keeps
  // its contents but is no longer the context's.
  gf.define("ResetMonoWait",
            [](State state) { logic_context(state).table().set("mono_wait", state.table()); });
}

}  // namespace

void define_queue_queries(const script::Library& gf) {
  // Gives scripts the same two names that is_per_frame_event checks.
  gf.table().set("BLACK_NET_EVENT_LIST",
                 gf.table().state().list(kPerFrameEvents[0], kPerFrameEvents[1]));
  gf.define("IsEventQueueEmpty", only_per_frame_events_ready);
  gf.define("IsStartProgramQueueEmpty", no_program_ready);
  // Like its neighbours, it asks for the context on every call and must not hold on to one, since
  // loading a save installs another.
  gf.define("IsEventInQueue",
            [](State state, Value name) { return is_event_queued(logic_context(state), name); });
  gf.define("IsEventWaitExist",
            [](State state, Value name) { return is_event_awaited(logic_context(state), name); });
  gf.define("find_event", find_event);
  gf.define("ClearEventQueue", [](State state) { logic_context(state).events().clear(); });
  gf.define("LockEventAndProgramQueue", [](State state) { logic_context(state).lock(); });
  gf.define("UnlockEventAndProgramQueue", [](State state) { logic_context(state).unlock(); });
  gf.define("IsEventAndProgramQueueLocked",
            [](State state) { return logic_context(state).is_locked(); });
  gf.define("LogEventInfo", log_context);
  define_exclusive_cases(gf);
}

}  // namespace gf::core
