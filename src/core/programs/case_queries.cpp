/*
 * Answers the game's questions about which cases coroutines are waiting on. Each query settles the
 * context before it reads. A search covers both the exclusive cases and the ordinary ones, since a
 * coroutine may wait in either. own_cases starts from the running coroutine and feeds the count
 * and the list sorted by id, while find_cases starts from an event name and leaves the further
 * choice to a predicate.
 */
#include <algorithm>
#include <vector>

#include "core/programs/logic_context.h"
#include "core/programs/programs.h"

namespace gf::core {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

Table own_cases(State state) {
  const Context context = logic_context(state);
  context.settle();
  const Value running = state.running();
  const Table cases = context.cases_of(running);
  for (const Value wait_case : context.exclusive_cases().elements()) {
    // The lookup returns 0 for a case not yet in the list, so one that is both indexed and
    // exclusive is listed once.
    if (wait_case["co"] == running && cases.find(wait_case.as<Table>()) == 0) {
      cases.append(wait_case);
    }
  }
  return cases;
}

Table own_cases_by_id(State state) {
  const Table cases = own_cases(state);
  std::vector<std::pair<double, Integer>> order;
  for (const Value wait_case : cases.elements()) {
    // A case without a numeric id sorts as id 1. The position is 1-based, as it later indexes the
    // script table.
    order.emplace_back(wait_case["id"].try_as<double>().value_or(1), order.size() + 1);
  }
  // Cases with equal ids keep the order own_cases gave them: ids 2, 1, 2 at positions 1, 2, 3 come
  // out as positions 2, 1, 3.
  std::ranges::stable_sort(order, {}, [](const auto& entry) { return entry.first; });

  const Table sorted = state.table(static_cast<int>(order.size()));
  for (const auto& [id, position] : order) {
    const script::Scope scope(state);
    sorted.append(cases[position]);
  }
  return sorted;
}

// The first case for the event that `wanted` accepts; or, given a list, that list with all of them.
template <typename Predicate>
Value find_cases(Value name, std::optional<Table> found, Predicate wanted) {
  const Context context = logic_context(name.state());
  context.settle();
  // Exclusive cases come first, so without a list an exclusive match wins over an ordinary one. An
  // event nobody waits for has no entry in waits and is skipped.
  for (const Value cases : {Value(context.exclusive_cases()), context.waits()[name]}) {
    if (!cases) continue;
    for (Integer i = 1, size = cases.length(); i <= size; ++i) {
      const Value wait_case = cases[i];
      if (!wait_case || wait_case[1] != name || !wanted(wait_case)) continue;
      if (!found) return wait_case;
      found->append(wait_case);
    }
  }
  return name.state().value(found);
}

Value find_own_cases(State state, Value name, std::optional<Table> found) {
  return find_cases(name, found, [&](Value wait_case) {
    const script::Scope scope(state);
    // The condition is game code and is called without arguments, only for cases of the running
    // coroutine that already match the name.
    return wait_case["co"] == state.running() && (!wait_case["cond"] || wait_case["cond"]());
  });
}

bool at_most_one_case_waits(State state) {
  Integer count = 0;
  logic_context(state).settle();
  for (auto [name, cases] : logic_context(state).waits().pairs()) count += cases.as<Table>().size();
  return count <= 1;
}

}  // namespace

void define_case_queries(const script::Library& gf) {
  gf.define("get_case_event", own_cases_by_id);
  gf.define("get_case_count", [](State state) { return own_cases(state).size(); });
  gf.define("get_curcase", find_own_cases);
  gf.define("get_case", [](Value name, std::optional<Table> found) {
    return find_cases(name, found, [](Value) { return true; });
  });
  gf.define("get_listering", [](State state, Value name) {
    logic_context(state).settle();
    return logic_context(state).waits()[name];
  });
  gf.define("is_newgame", at_most_one_case_waits);
}

}  // namespace gf::core
