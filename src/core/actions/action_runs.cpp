// Starting, ending and finding actions, and the nodes that end with them.
#include "core/actions/actions.h"
#include "core/actions/timers.h"
#include "core/finally.h"
#include "core/framework.h"
#include "core/scheduler/event_record.h"
#include "core/scheduler/pool.h"

namespace gf::core {
namespace {

using script::Coroutine;
using script::Integer;
using script::Results;
using script::State;
using script::Table;
using script::Value;
using script::Values;

// An ordinary table, so an entry keeps its coroutine and handle alive until forget_action or
// remove_action clears it.
constexpr script::RegistryKey kHandles{"action handles by coroutine"};
constexpr script::RegistryKey kManagedNodes{"managed nodes by coroutine"};

Table handles(State state) {
  return state.stored(kHandles).as<Table>();
}

Table managed_nodes(State state) {
  return state.stored(kManagedNodes).as<Table>();
}

Value exit_function(State state) {
  return state.named_functions()["actions.exit"];
}

// The list is weak and so gets gaps: it counts for itself.
void add_managed_node(State state, Value node) {
  const Table nodes = managed_nodes(state).subtable(state.running());
  nodes.set_metatable(weak_metatable(state));
  // Numbers are not reused: with a count of 2, the next node goes to 3 even if node 1 has been
  // collected. forget_action relies on this count to reach past the gaps.
  const Integer count = nodes["count"].value_or<Integer>(0) + 1;
  nodes.set("count", count);
  nodes.set(count, node);
}

// A node that cannot be removed keeps none of the others on the stage; it is reported after them.
void forget_action(State state, Value coroutine) {
  const Value handle = handles(state)[coroutine];
  const Value action = handle ? handle["name"] : state.value(script::nil);
  handles(state).set(coroutine, script::nil);
  const Value nodes = managed_nodes(state)[coroutine];
  if (!nodes) return;
  // Both registrations are gone before any node is removed, so forgetting the same coroutine again
  // finds nothing to do, even after a failure below.
  managed_nodes(state).set(coroutine, script::nil);
  std::string failures;
  for (Integer i = 1, count = nodes["count"].as<Integer>(); i <= count; ++i) {
    const script::Scope scope(state);
    const Value node = nodes[i];
    // A gap left by a collected node.
    if (!node) continue;
    try {
      state.protect([&] { node["removeFromParent"](); });
    } catch (const script::Error& error) {
      failures += fmt::format("\n\tnode {} ({}): {}", i, node.type_name(),
                              script::without_traceback(error.what()));
    }
  }
  if (!failures.empty()) {
    script::fail("the action {} ended, but some of its nodes could not be removed:{}",
                 script::describe_briefly(action), failures);
  }
}

// The completion callback may wait or raise; the handle stays registered while it runs.
Results exit_action(State state, Value coroutine) {
  // There is no handle when remove_action has already cleared it for a sleeping action; then no
  // callback is called and only the nodes are dealt with.
  if (const Value handle = handles(state)[coroutine]) {
    // From here action_status gives nil for the handle, even while the callback still runs.
    handle.set("co", script::nil);
    if (const Value callback = handle["cb"]) {
      return state.tail_call(finally(state), state.named_functions()["actions.forget"], coroutine,
                             callback, coroutine);
    }
  }
  forget_action(state, coroutine);
  return state.results();
}

Results run_action(State state, Value name, Values args) {
  if (!name) return state.results();
  const Table gf = framework(state);
  if (!name.is_string()) {
    if (!name.is_table()) {
      script::fail(
          "bad argument #1 to 'RunAction' (an action's name or a list {{name, arguments...}} "
          "expected, got {})",
          name.type_name());
    }
    // The list form is spread into arguments: {"walk", 3} becomes RunAction("walk", 3).
    return state.tail_call(gf["RunAction"], elements_from(name.as<Table>(), 1));
  }

  const Table handle = state.list(args);
  handle.set("name", name);
  const Value callback = take_first_function(handle, args);
  // For a name that is not in act, the caller still gets a handle, but one without co, and nothing
  // is registered.
  if (const auto action = gf["act"][name].try_as<script::Function>()) {
    const Coroutine coroutine =
        pooled_coroutine(*action, exit_function(state), action_context(state).pool());
    // The handle must be registered and complete before the resume, since the action may run to
    // its end inside it. exit_action then reads cb and clears co; set afterwards, the callback
    // would be missed and an ended action would keep its coroutine.
    handles(state).set(coroutine, handle);
    handle.set("co", coroutine);
    handle.set("cb", callback);
    coroutine.resume(args);
  }
  return state.results(handle);
}

// Runs the action as a plain call within the caller's coroutine: it gets no handle or callback of
// its own, and its results go back to the caller. An unknown name gives no results.
Results call_action(State state, Value name, Values args) {
  const Table gf = framework(state);
  if (name.is_table()) return state.tail_call(gf["CallAction"], elements_from(name.as<Table>(), 1));
  const Value action = gf["act"][name];
  return action.is_function() ? state.tail_call(action, args) : state.results();
}

// Goes through the same exit function that run_action gives the coroutine, so a stopped action has
// its nodes removed like one that ends by itself.
void stop(Coroutine coroutine) {
  Context::forget_everywhere(coroutine);
  exit_function(coroutine.state())(coroutine);
}

// Only those that sleep. They are noted first, because a callback may start or stop others.
void remove_actions_named(State state, Value name) {
  const auto has_the_name = [&](Value coroutine) {
    const Value handle = handles(state)[coroutine];
    return handle && handle["name"] == name;
  };
  const Table sleeping = state.table();
  for (const Value timer : timer_list(state).elements()) {
    if (has_the_name(sleeper_of(timer))) sleeping.append(sleeper_of(timer));
  }
  for (Integer i = sleeping.size(); i > 0; --i) {
    const script::Scope scope(state);
    // An earlier callback may have woken or stopped this one already; with no timer left to
    // cancel, it is left alone. The handle stays registered, so unlike a removal through the
    // handle, this one calls the completion callback.
    if (cancel_timers(sleeping[i])) stop(sleeping[i].as<Coroutine>());
  }
}

void remove_action(State state, Value target) {
  if (target.is_string()) return remove_actions_named(state, target);
  const auto coroutine = target.is_table() ? target["co"].try_as<Coroutine>() : std::nullopt;
  // An ended action has no co, so removing it a second time does nothing.
  if (!coroutine) return;
  // A sleeping action that is stopped through its handle does not get its callback called.
  if (cancel_timers(*coroutine)) handles(state).set(*coroutine, script::nil);
  // Cleared here as well, because exit_action cannot reach a handle that is no longer registered.
  target.set("co", script::nil);
  stop(*coroutine);
}

bool is_another_action_running(State state, Value name) {
  const Coroutine running = state.running();
  for (auto [coroutine, handle] : handles(state).pairs()) {
    // Comparing co keeps an action from finding itself when it asks whether another of its name
    // runs. A name that is not a string matches nothing.
    if (name.is_string() && handle["name"] == name && handle["co"] != running) return true;
  }
  return false;
}

std::optional<std::string_view> action_status(Value handle) {
  const auto coroutine = handle.is_table() ? handle["co"].try_as<Coroutine>() : std::nullopt;
  return coroutine ? std::optional(coroutine->status()) : std::nullopt;
}

}  // namespace

void define_action_runs(const script::Library& gf) {
  const State state = gf.table().state();
  state.store(kHandles, state.table());
  // Weak keys: nodes noted for a coroutine that is dropped without passing through forget_action
  // do not keep it alive.
  state.store(kManagedNodes, state.weak_table("k"));
  const script::Library steps = internals(state, "actions");
  // exit_function and exit_action look these steps up as "actions.exit" and "actions.forget", so
  // the names must change together.
  steps.define("exit", exit_action);
  steps.define("forget", forget_action);

  gf.table().set("act", state.table());
  gf.define("RunAction", run_action);
  gf.define("CallAction", call_action);
  gf.define("RemoveAction", remove_action);
  gf.define("FindAction", is_another_action_running);
  gf.define("action_status", action_status);
  // Answers with the handle itself, which counts as true, or nil outside an action.
  gf.define("running_co_is_action", [](State in) { return handles(in)[in.running()]; });
  gf.define("AddManageNode", add_managed_node);
}

}  // namespace gf::core
