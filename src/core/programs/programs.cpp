// Starting, removing and finding programs.
#include "core/programs/programs.h"

#include "core/actions/timers.h"
#include "core/framework.h"
#include "core/programs/logic_context.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

// Runs as the exit function that start_program passes along, so the disabled ids of a coroutine do
// not outlast its program.
void drop_disabled_ids(State state, Value coroutine) {
  // A coroutine without disabled ids adds no dead key.
  const Table disabled = logic_context(state).table().subtable("uncase");
  if (disabled.raw(coroutine)) disabled.raw_set(coroutine, script::nil);
}

script::Results start_program(State state, Value name, script::Values args) {
  // A name that is no function in api starts nothing and returns nothing.
  const auto operation = framework(state)["api"][name].try_as<script::Function>();
  if (!operation) return state.results();
  const Value on_exit = state.named_functions()["programs.exit"];
  return state.results(
      logic_context(state).start_program(name, *operation, state.list(args), on_exit));
}

// `program` is a program record or a name.
void remove_program(State state, Value program, bool with_timer) {
  const Table gf = framework(state);
  // Settled before the hook, which is handed the context's table and so sees it up to date.
  logic_context(state).settle();
  if (const Value hook = gf["update_data_event_list"]; hook.is_function()) {
    hook(logic_context(state).table(), program);
  }
  // Asked for only now, because the hook is game code and may have installed another context.
  const Context context = logic_context(state);
  // Looked up before the waits are removed. A name that no coroutine bears gives nil, and then
  // only the waits are removed below.
  const Value coroutine = program.is_table() ? program["co"] : context.coroutine_named(program);
  if (with_timer) cancel_timers(coroutine);
  gf["log"]("remove_program", program);
  context.remove_waits(program);
  if (coroutine) {
    // Without its name the coroutine no longer counts as a program for co_alive, GetProgramCount
    // or get_all_programinfo.
    context.program_names().set(coroutine, script::nil);
    context.disown(coroutine);
  }
}

// Removes waits only: unlike remove_program it calls no hook, cancels no timers and disowns no
// coroutine.
void remove_all_programs(State state) {
  const Context context = logic_context(state);
  const Table names = state.table();
  // The names are gathered first, as a set. Three coroutines sharing one name lead to a single
  // removal, and the table of names is not being walked while waits are removed.
  for (auto [coroutine, name] : context.program_names().pairs()) names.set(name, true);
  for (auto [name, listed] : names.pairs()) context.remove_waits(name);
}

// One entry per coroutine, so a name run twice appears twice. The order is that of a table walk
// and should not be relied on.
Table describe_programs(State state) {
  const Table programs = state.table();
  for (auto [coroutine, name] : logic_context(state).program_names().pairs()) {
    const Table program = state.table();
    program.set("name", name);
    programs.append(program);
  }
  return programs;
}

// Counts coroutines by name whether or not they wait, unlike waiting_coroutine, which also demands
// a case.
int count_programs(State state, Value name) {
  int count = 0;
  for (auto [coroutine, its_name] : logic_context(state).program_names().pairs()) {
    if (its_name == name) ++count;
  }
  return count;
}

// A coroutine of that program name with a case that is not exclusive.
Value waiting_coroutine(State state, Value name) {
  const Context context = logic_context(state);
  context.settle();
  for (auto [coroutine, its_name] : context.program_names().pairs()) {
    if (its_name == name && context.cases_of(coroutine).size() > 0) return coroutine;
  }
  return state.value(script::nil);
}

bool is_program(State state, script::Coroutine coroutine) {
  // Needs both: a coroutine that has not ended and a name in the current context. A live coroutine
  // that is no program does not count.
  return coroutine.status() != "dead" && logic_context(state).program_names()[coroutine];
}

}  // namespace

void define_programs(const script::Library& gf) {
  // The name under which start_program finds the exit function, so the two must change together.
  internals(gf.table().state(), "programs").define("exit", drop_disabled_ids);
  gf.define("start_program", start_program);
  gf.define("remove_program", remove_program);
  gf.define("remove_all_program", remove_all_programs);
  gf.define("get_all_programinfo", describe_programs);
  gf.define("GetProgramCount", count_programs);
  gf.define("get_co_by_name", waiting_coroutine);
  // Alive here means waiting on an ordinary case; a program with only exclusive cases is reported
  // as not alive, though co_alive may still accept its coroutine.
  gf.define("program_alive",
            [](State state, Value name) { return !waiting_coroutine(state, name).is_nil(); });
  gf.define("co_alive", is_program);
}

}  // namespace gf::core
