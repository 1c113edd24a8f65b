/*
 * Attaches component instances to nodes and calls their methods. A node's own table holds an
 * instance under its name and, beside it, a list of names in the order of attachment; the node
 * carries a flag that lets a call return early when that list is empty. Attaching and detaching
 * keep the field, the list, the flag and the global map in step. A walk over the list looks up the
 * instance just before its call, so a component that an earlier hook detached is skipped.
 */
#include "engine/nodes/components.h"

#include "engine/display/layout.h"
#include "engine/engine.h"

namespace gf::engine {
namespace {

using script::State;
using script::Table;
using script::Value;

// The list is replaced and never changed, so a hook may attach and detach while it is walked.
Value component_names(const NodeObject& object) {
  // A node without a list gets a fresh empty table, which is not stored, so callers can walk the
  // result without a test.
  const Value names = object.own().raw(OwnSlot::ComponentNames);
  return names ? names : object.state().table();
}

// The name is left out of the copy and then added at the end, so it never appears twice. With c_a
// and c_b listed, listing c_a again gives c_b, c_a.
void set_listed(const NodeObject& object, Value name, bool listed) {
  const Table names = object.state().table();
  for (const Value other : component_names(object).elements()) {
    if (other != name) names.append(other);
  }
  if (listed) names.append(name);
  object.own().raw_set(OwnSlot::ComponentNames, names);
  object.node().set_has_components(!names.empty());
}

// A value that is no table, or a method that is no function, is passed over silently. Errors from
// the method itself are not caught here.
void call_if_present(Value instance, const char* method, script::Values args) {
  if (!instance.is_table()) return;
  const Value function = instance[method];
  if (function.is_function()) function(instance, args);
}

}  // namespace

// If the global holds something other than a table, a new map replaces it.
Table component_map(State state) {
  const Table globals = state.globals();
  if (const auto map = globals.raw("com_map").try_as<Table>()) return *map;
  const Table made = state.weak_table("kv");
  globals.raw_set("com_map", made);
  return made;
}

void store_component(const NodeObject& object, Value name, Value instance) {
  const State state = object.state();
  const Table own = object.own();
  const Value former = own.raw(name);
  // Writing the same instance again must not run its init a second time or move it to the end of
  // the list.
  if (former == instance) return;
  own.raw_set(name, instance);

  const Table map = component_map(state);
  if (former.is_table()) {
    // The instance may have been attached to another node since. Its entry then names that node
    // and has to stay.
    if (map.raw(former) == object.value()) map.raw_set(former, script::nil);
    set_listed(object, name, false);
  }
  if (instance.is_table()) {
    map.raw_set(instance, object.value());
    // No other hook may find the instance half set up, so it is listed only afterwards.
    call_if_present(instance, "init", state.values());
    // The init method may itself write this field. The nested call has then listed what it
    // attached, and listing the name here would be wrong if the field was cleared.
    if (own.raw(name) == instance) set_listed(object, name, true);
  }
}

std::optional<std::string> name_of_component(const NodeObject& object, Value instance) {
  for (auto [key, field] : object.own().pairs()) {
    const auto name = key.try_as<std::string_view>();
    if (name && is_component_name(*name) && field == instance) return std::string(*name);
  }
  return std::nullopt;
}

void call_components(const NodeObject& object, const char* method, script::Values args) {
  if (!object.node().has_components()) return;
  const Table own = object.own();
  for (const Value name : component_names(object).elements()) {
    call_if_present(own.raw(name), method, args);
  }
}

// The flag is tested first because this runs for many nodes that have no components, and it spares
// them the search for their object.
void run_component_hooks(State state, const Node& node, const char* hook, script::Values args) {
  if (!node.has_components()) return;
  const script::Scope scope(state);
  const Value found = object_of(state, &node);
  if (found.is_nil()) return;

  const NodeObject object(found);
  const Table own = object.own();
  Engine& engine = Engine::of(state);
  for (const Value name : component_names(object).elements()) {
    const Value instance = own.raw(name);
    const auto call = [&] { call_if_present(instance, hook, args); };
    engine.run_hook(state, std::ref(call));
  }
}

void lay_out(State state, Node& top) {
  const Layout layout(
      [state](Node& node) { run_component_hooks(state, node, "boundUpdated", state.values()); });
  layout.settle(top);
}

}  // namespace gf::engine
