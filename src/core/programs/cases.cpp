// Registering cases in the logic context.
#include "core/framework.h"
#include "core/programs/logic_context.h"
#include "core/programs/malformed_cases.h"
#include "core/programs/programs.h"
#include "core/scheduler/event_record.h"
#include "core/scheduler/pool.h"
#include "core/scheduler/text_markers.h"
#include "script/stack_frame.h"

namespace gf::core {
namespace {

using script::Results;
using script::State;
using script::Table;
using script::Value;
using script::Values;

// Room for what this file and the scheduler add to a case, so that it never has to grow.
constexpr int kCaseFields = 8;

// Maps a coroutine to the set of case ids it has disabled; the subtable belongs to the context, so
// it is replaced along with it.
Table disabled_ids_by_coroutine(State state) {
  return logic_context(state).table().subtable("uncase");
}

// For whoever inspects a wait: where the game made it. Case 0 is made by wait1 on its caller's
// behalf.
void note_origin(Table wait_case, Value id) {
  // Level 1 is the caller of case; for case 0 that would be wait1 itself, so the search goes one
  // level further out.
  auto origin = script::StackFrame::at(wait_case.state(), id == 0 ? 2 : 1);
  if (!origin) return;
  wait_case.set("_func", origin->function());
  wait_case.set("_cline", origin->current_line());
}

void apply_definition(Table wait_case, Value definition) {
  const Value group = wait_case["group"];
  // A group given by the caller wins; the event's default fills in only for a missing or empty
  // one. The mono field, by contrast, is always taken from the definition.
  if (group.is_nil() || group == "") wait_case.set("group", definition["def_group"]);
  wait_case.set("mono", definition["mono"]);
}

// Both ways of registering, from a table and from a list of values, end here. The check comes
// first, so a malformed case raises before any field is written and before the context sees it.
Table register_case(State state, Value id, Table wait_case) {
  // Case 0 is wait1's, which registers it on its caller's behalf.
  if (id == 0) {
    check_case("wait1", id, wait_case, 2);
  } else {
    check_case("case", id, wait_case);
  }
  const auto full_name = wait_case[1].as<std::string_view>();
  const auto [name, suffix] = split_event_name(full_name);
  // From here on element 1 is the bare name, which is what event_definition looks up below. The
  // sizes differ only if a suffix was split off, so a plain name is not written back.
  if (name.size() != full_name.size()) wait_case.set(1, name);
  wait_case.set("suffix", suffix);
  wait_case.set("id", id);
  wait_case.set("co", state.running());
  note_origin(wait_case, id);
  if (const Value definition = event_definition(wait_case[1])) {
    apply_definition(wait_case, definition);
  }
  // Added last, when its name, coroutine, group and mono fields are complete.
  logic_context(state).add_wait(wait_case);
  return wait_case;
}

// Continues register_table once parse_string has returned: its first result replaces the marked-up
// text in element 2, and then the case is registered as usual.
Table register_expanded(State state, Value id, Table wait_case, Value first_pattern) {
  wait_case.set(2, first_pattern);
  return register_case(state, id, wait_case);
}

// The caller's own table becomes the case.
Results register_table(State state, Value id, Table wait_case, Values options) {
  const Value condition = options[0];
  const Value priority = options[1];
  const Value group = options[2];
  // An option of the wrong type is ignored and leaves the table's own field as it was. A nil group
  // is not ignored: it becomes "", which apply_definition then replaces with the event's default,
  // if there is a definition.
  if (condition.is_function()) wait_case.set("cond", condition);
  if (priority.is_number()) wait_case.set("prior", priority);
  if (group.is_string() || group.is_nil()) {
    wait_case.set("group", group.value_or<std::string_view>(""));
  }

  const Value pattern = wait_case[2];
  // Only a text with markers needs parsing; anything else is registered at once.
  if (!pattern.is_string() || !has_markers(pattern.as<std::string_view>())) {
    return state.results(register_case(state, id, wait_case));
  }
  // The parser is called through a named continuation, so registration happens in
  // register_expanded and not in this function.
  return state.then("cases.register_expanded", id, wait_case)
      .call(state.require("gevent")["parse_string"], pattern, framework(state));
}

// wait1 makes its case of a spare one, when there is one.
Table new_case(State state, Value id, int size) {
  if (id == 0) {
    // A spare exists only if accept_case kept one from an earlier wait; otherwise a new table is
    // made below.
    if (std::optional<Table> spare = logic_context(state).take_spare_case()) return *spare;
  }
  return state.table(size, kCaseFields);
}

Table register_list(State state, Value id, Values values) {
  const Table wait_case = new_case(state, id, values.size());
  // Values are shifted to 1-based positions: values[0], the event name, becomes element 1.
  for (int i = 0; i < values.size(); ++i) wait_case.raw_set(i + 1, values[i]);
  // A function among the values serves as the condition and not as part of the pattern.
  if (const Value condition = take_first_function(wait_case, values)) {
    wait_case.set("cond", condition);
  }
  return register_case(state, id, wait_case);
}

Results add_case(State state, Value id, Values args) {
  // An id the running coroutine has disabled registers nothing and returns nothing, whatever the
  // other arguments are. Other coroutines may still use the same id.
  const Value disabled = disabled_ids_by_coroutine(state)[state.running()];
  if (disabled && disabled[id]) return state.results();
  if (const auto table = args[0].try_as<Table>()) {
    return register_table(state, id, *table, args.from(1));
  }
  return state.results(register_list(state, id, args));
}

void disable_case(State state, Value id) {
  // The set is made on the first disabled id and extended by later ones; disabling the same id
  // twice changes nothing.
  const Table disabled = disabled_ids_by_coroutine(state).subtable(state.running());
  disabled.set_metatable(weak_metatable(state));
  disabled.set(id, true);
}

void enable_all_cases(State state) {
  // Removes the whole set of the running coroutine, so every id it disabled works again; the sets
  // of other coroutines stay.
  disabled_ids_by_coroutine(state).set(state.running(), script::nil);
}

}  // namespace

void define_cases(const script::Library& gf) {
  internals(gf.table().state(), "cases").define("register_expanded", register_expanded);
  gf.define("case", add_case);
  gf.define("uncase", disable_case);
  gf.define("clearuncase", enable_all_cases);
  gf.define("event_stop",
            [](State state, Value flag) { logic_context(state).table().set("stop", flag); });
}

}  // namespace gf::core
