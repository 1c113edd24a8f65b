/*
 * Turns a name and its arguments into an event and brings it to the waiting cases and the
 * listeners. An event is a list with the name in slot 1, the arguments from slot 2 and the flag
 * `main_thread` beside them. Listeners are called one after another through a named step, since
 * each may wait; the matches not yet called travel along as that step's argument.
 */
#include "core/scheduler/trigger.h"

#include "core/framework.h"
#include "core/scheduler/case_matching.h"
#include "core/scheduler/event_record.h"
#include "core/scheduler/tick.h"

namespace gf::core {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

// One for all contexts, and not saved.
struct SaveCounter {
  Integer events = 0;
};

void count_toward_save(State state, std::string_view name) {
  if (name.find("下一帧") != std::string_view::npos) return;
  const Table gf = framework(state);
  if (gf["isServer"]()) return;

  const Table globals = state.globals();
  const auto is_listed_in = [&](const char* list) { return globals[list] && globals[list][name]; };
  // Nothing is counted while a save is already due.
  if (!gf["needSave"]) {
    Integer& count = state.instance<SaveCounter>().events;
    if (is_listed_in("SAVE_EVENT_COUNT_LIST")) ++count;
    // With a limit of 5, the fifth counted event makes a save due and the count starts again at 0.
    if (globals["SAVE_EVENT_COUNT"] == count) {
      count = 0;
      gf.set("needSave", true);
    }
  }
  // An event on this list makes a save due by itself, whatever the count.
  if (is_listed_in("SAVE_EVENT_LIST")) gf.set("needSave", true);
}

// The best match is the last, so the list is used up from its end.
script::Results call_next_listener(State state, Table matches, Table event) {
  const Integer last = matches.size();
  if (last == 0) return state.results();
  const Value callback = matches[last]["cb"];
  // Taken out before the call, so that the next step finds the next best match at the end.
  matches.remove(last);
  // Set again for each listener, because other events may have been handled while the one before
  // it waited.
  framework(state)["setevent_info"](event);
  // From element 2, so a listener gets the arguments without the event's name.
  return state.then("scheduler.call_next_listener", matches, event)
      .call(callback, padded_elements_from(event, 2));
}

}  // namespace

std::optional<Table> trigger(Context context, bool in_coroutine, script::Values values) {
  // Without a string as its name, nothing is counted, queued or matched.
  if (!values[0].is_string()) return std::nullopt;
  const std::string_view name = split_event_name(values[0].as<std::string_view>()).first;
  const Table event = context.state().list(name, values.from(1));
  event.set("main_thread", !in_coroutine);
  count_toward_save(context.state(), name);

  // In this phase the event is not queued: if no exclusive case matches it, it is gone.
  if (context.in_exclusive_phase()) {
    choose_exclusive_case(context, event, !in_coroutine);
    return std::nullopt;
  }
  context.events().list().append(event);
  return in_coroutine ? std::optional(event) : std::nullopt;
}

script::Results call_listeners(Context context, std::optional<Table> event) {
  const State state = context.state();
  const auto records = event ? context.listeners()[(*event)[1]].try_as<Table>() : std::nullopt;
  if (!records) return state.results();
  return call_next_listener(state, collect_matches(*records, *event), *event);
}

void add_listener(Context context, Value callback, Table pattern) {
  // The caller's pattern table itself becomes the record, with the callback written into it.
  pattern.set("cb", callback);
  context.listeners().subtable(pattern[1]).append(pattern);
}

void remove_listener(Context context, Value callback, Value name) {
  const auto records = context.listeners()[name].try_as<Table>();
  // Searched from the newest record back, and one record goes: a callback added twice under a name
  // stays registered once. Without a list the loop does not run.
  for (Integer i = records ? records->size() : 0; i > 0; --i) {
    const script::Scope scope(context.state());
    if (records->raw(i)["cb"] == callback) return records->remove(i);
  }
}

void define_listener_steps(const script::Library& steps) {
  steps.define("call_next_listener", call_next_listener);
}

}  // namespace gf::core
