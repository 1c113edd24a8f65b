/*
 * Lets an action send events and wait for them. A wait registers a case holding the running
 * coroutine in the action context, or relies on cases added earlier, and then yields. On
 * resumption the accept step stores the fired case's event in that context, where action_evinfo
 * finds its arguments.
 */
#include "core/actions/actions.h"
#include "core/framework.h"
#include "core/programs/malformed_cases.h"
#include "core/scheduler/event_record.h"
#include "core/scheduler/trigger.h"

namespace gf::core {
namespace {

using script::Results;
using script::State;
using script::Table;
using script::Value;
using script::Values;

void trigger_action_event(State state, Values values) {
  framework(state)["log"]("action_trigevent", values);
  trigger(action_context(state), /*in_coroutine=*/true, values);  // this context has no listeners
}

Table make_action_case(State state, const char* wait, Value id, Values values) {
  const Table wait_case = state.list(values);
  check_case(wait, id, wait_case);
  wait_case.set("cond", take_first_function(wait_case, values));
  wait_case.set("id", id);
  wait_case.set("isAction", true);
  wait_case.set("co", state.running());
  action_context(state).add_wait(wait_case);
  return wait_case;
}

Table add_action_case(State state, Value id, Values values) {
  return make_action_case(state, "action_case", id, values);
}

Results wait_for_one(State state, Values values) {
  // Comes before the case is made, so an error here leaves no case behind.
  expect_to_wait(state, "action_wait1", "an action");
  framework(state)["log"]("action_wait1", values[0]);
  make_action_case(state, "action_wait1", state.value(1), values);
  return state.then("action_events.accept", false).yield();
}

Results accept_case(State state, bool answer_id, std::optional<Table> fired) {
  // With no fired case the wait returns nothing, and info keeps the event it held before.
  if (!fired) return state.results();
  action_context(state).table().set("info", (*fired)["e"]);
  return answer_id ? state.results((*fired)["id"]) : state.results();
}

Values current_arguments(State state) {
  const auto event = action_context(state).table()["info"].try_as<Table>();
  // Skips the event's first element: {"go", 5, 6} gives 5 and 6. With no event stored there are no
  // values.
  return event ? elements_from(*event, 2) : state.values();
}

}  // namespace

void define_action_events(const script::Library& gf) {
  internals(gf.table().state(), "action_events").define("accept", accept_case);
  gf.define("action_trigevent", trigger_action_event);
  gf.define("action_case", add_action_case);
  gf.define("action_wait1", wait_for_one);
  // Adds no case itself: it waits on those from action_case and returns the id of the one that
  // fired.
  gf.define("action_wait_case", [](State state) {
    expect_to_wait(state, "action_wait_case", "an action");
    return state.then("action_events.accept", true).yield();
  });
  gf.define("action_evinfo", current_arguments);
}

}  // namespace gf::core
