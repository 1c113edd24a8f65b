/*
 * Keeps the current logic context and the event definitions in the script registry. Installing a
 * context replaces the previous one for all later calls of logic_context, while definitions are
 * read from o_event on first use and then kept.
 */
#include "core/programs/logic_context.h"

#include "core/framework.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kLogicContext{"logic context"};
constexpr script::RegistryKey kEventDefinitions{"event definitions"};

Value load_event_definitions(State state) {
  const Table by_name = state.table();
  // Without the module an empty table is stored, so every event counts as undefined and the module
  // is not looked for again.
  if (const Value module = state.require_if_present("o_event"); module.is_table()) {
    for (const Value row : module[2].elements()) by_name.raw_set(row["name"], row);
  }
  state.store(kEventDefinitions, by_name);
  return by_name;
}

}  // namespace

bool is_per_frame_event(Value name) {
  return name == kPerFrameEvents[0] || name == kPerFrameEvents[1];
}

Context logic_context(State state) {
  return Context(state.stored(kLogicContext).as<Table>());
}

void install_logic_context(Context context) {
  const State state = context.state();
  context.table().subtable("uncase");
  context.settle();
  context.rebuild_index();
  // Stored only once it is settled and indexed; an error in either step leaves the former context
  // in place.
  state.store(kLogicContext, context.table());
  framework(state).set("srED", context.table());
}

Value event_definition(Value name) {
  const Value loaded = name.state().stored(kEventDefinitions);
  return (loaded ? loaded : load_event_definitions(name.state()))[name];
}

}  // namespace gf::core
