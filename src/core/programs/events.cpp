// GF.trig_event with what surrounds it: key events, the hand-off queue, listeners, the current
// event.
#include "core/framework.h"
#include "core/programs/logic_context.h"
#include "core/programs/programs.h"
#include "core/scheduler/event_record.h"
#include "core/scheduler/trigger.h"
#include "engine/engine.h"

namespace gf::core {
namespace {

using script::Results;
using script::State;
using script::Table;
using script::Value;
using script::Values;

// Either limit alone is enough. A collection runs at the 31st hand-off, or once more than 60
// processor seconds have passed since the last one.
constexpr int kHandOffsBetweenCollections = 30;
constexpr double kSecondsBetweenCollections = 60;

// Kept once per script state. trigger_event counts the hand-offs, and collect_garbage_when_due
// resets them.
struct CollectionSchedule {
  int hand_offs = 0;
  double last_collection = 0;
};

void collect_garbage_when_due(State state) {
  auto& schedule = state.instance<CollectionSchedule>();
  const engine::Clock& clock = engine::Engine::of(state).clock();
  const double now = clock.processor_seconds();
  if (schedule.hand_offs <= kHandOffsBetweenCollections &&
      now - schedule.last_collection <= kSecondsBetweenCollections) {
    return;
  }
  // Reset before collecting, with the time taken at the start, so the collection's own duration
  // counts towards the next interval.
  schedule = {0, now};
  state.collect_garbage();
  state.print("gc time:", clock.processor_seconds() - now);
}

// While an event is a key event, it is the only one of its group that gets through.
bool is_blocked_by_key_event(Context context, Value name) {
  const Value definition = event_definition(name);
  const auto key_events = context.table()["key_event"].try_as<Table>();
  // An event without a definition has no group and is never blocked.
  if (!definition || !key_events) return false;
  for (auto [key_name, key_event] : key_events->pairs()) {
    if (key_name != name && key_event["group"] == definition["def_group"]) return true;
  }
  return false;
}

// The main route of an event: hook, key event check, current event, waiting cases, hand-off queue,
// listeners. A blocked event stops after the hook, so it neither becomes the current event nor
// reaches cases, queue or listeners.
Results trigger_event(State state, Values values) {
  const Table gf = framework(state);
  const bool main_thread = state.is_main_thread();
  const Value name = values[0];
  // A list of its own, separate from the one stored as info below, so the hook or a later reader
  // of the queue can change it without altering the current event.
  const Table hand_off = state.list(values);
  if (const Value hook = gf["trig_event_korvath"]; hook.is_function()) hook(hand_off, main_thread);

  const Context context = logic_context(state);
  if (is_blocked_by_key_event(context, name)) return state.results();
  context.table().set("info", state.list(values));
  const std::optional<Table> for_listeners = trigger(context, !main_thread, values);

  // Only events triggered outside any coroutine are handed off. Per-frame events are left out, as
  // every tick would otherwise add two entries to the queue.
  if (main_thread && name.is_string() && !is_per_frame_event(name)) {
    ++state.instance<CollectionSchedule>().hand_offs;
    gf["MSG_QUEUE"].as<Table>().append(hand_off);
  }
  collect_garbage_when_due(state);
  // Listeners run last, and their results become those of trig_event.
  return call_listeners(context, for_listeners);
}

void set_key_event(State state, Value name) {
  const Value definition = event_definition(name);
  // The group to block by comes from the definition, so a key event without one is refused here.
  if (!definition) script::fail("the key event {} has no definition in o_event", name.text());
  const Table key_event = state.table();
  key_event.set("group", definition["def_group"]);
  logic_context(state).table().subtable("key_event").set(name, key_event);
}

void unset_key_event(State state, Value name) {
  const Value key_events = logic_context(state).table()["key_event"];
  if (key_events) key_events.set(name, script::nil);
}

void add_operation_as_listener(State state, Value operation, Value event, Value condition,
                               Value priority, Value group) {
  // A table is used as the pattern itself, so the caller's table receives the three fields; a bare
  // name is wrapped in a new list.
  const Table pattern = event.is_table() ? event.as<Table>() : state.list(event);
  pattern.set("cond", condition);
  pattern.set("prior", priority);
  pattern.set("group", group);
  const Value callback = framework(state)["api"][operation];
  // Operations are looked up by name, and one that is not a function in api is passed over
  // silently.
  if (callback.is_function()) add_listener(logic_context(state), callback, pattern);
}

void remove_operation_as_listener(State state, Value operation, Value event_name) {
  // The callback is looked up afresh, so removal passes on the function that api holds now, which
  // need not be the one held when the listener was added.
  const Value callback = framework(state)["api"][operation];
  if (callback.is_function()) remove_listener(logic_context(state), callback, event_name);
}

// Empty when info is missing or is something other than a table, which setevent_info permits.
std::optional<Table> current_event(State state) {
  return logic_context(state).table()["info"].try_as<Table>();
}

void define_current_event(const script::Library& gf) {
  gf.define("setevent_info",
            [](State state, Value event) { logic_context(state).table().set("info", event); });
  gf.define("event_info", [](State state) {
    const auto event = current_event(state);
    if (!event) return state.values();
    // With _sz the arguments are unpacked up to that position, so trailing nils survive: a name, 5
    // and nil with _sz 3 give 5 and nil. Without it the length has to come from the list itself.
    const auto last = (*event)["_sz"].try_as<int>();
    return last ? event->unpack(2, *last) : elements_from(*event, 2);
  });
  gf.define("event_info_length", [](State state) {
    const auto event = current_event(state);
    return event ? (*event)["_sz"] : state.value(0);
  });
  gf.define("event_name", [](State state) {
    const auto event = current_event(state);
    // No current event gives nil, while an event without a name gives an empty text.
    return event ? (*event)[1].value_or(state.value("")) : state.value(script::nil);
  });
}

}  // namespace

void define_events(const script::Library& gf) {
  // The queue has to exist before the first trigger, which appends to it without checking.
  gf.table().set("MSG_QUEUE", gf.table().state().table());
  gf.define("trig_event", trigger_event);
  gf.define("set_key_event", set_key_event);
  gf.define("unset_key_event", unset_key_event);
  gf.define("addListener", add_operation_as_listener);
  gf.define("removeListener", remove_operation_as_listener);
  define_current_event(gf);
}

}  // namespace gf::core
