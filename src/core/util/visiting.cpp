// `foreach` and `any`. The visitor may wait, and the game may be saved and loaded meanwhile, which
// changes a table's own order. So the walk follows a list of the keys made at its start.
#include "core/framework.h"
#include "core/util/bindings.h"
#include "core/util/lists.h"

namespace gf::core {
namespace {

using script::Integer;
using script::Results;
using script::State;
using script::Table;
using script::Value;

// Goes on after the key at `position`, for which the visitor gave `result`.
Results visit_next(State state, Table table, Table keys, Value visitor, bool until_true,
                   Integer position, Value result) {
  if (until_true && result) return state.results(result);

  const auto is_gone = [&](Integer at) {
    const script::Scope scope(state);
    return table.raw(keys.raw(at)).is_nil();
  };
  do {
    if (++position > keys.size()) return until_true ? state.results(script::nil) : state.results();
  } while (is_gone(position));

  const Value value = table.raw(keys.raw(position));
  return state.then("gfutil.visit_next", table, keys, visitor, until_true, position)
      .call(visitor, value);
}

auto visit_all(bool until_true) {
  return [=](State state, std::optional<Table> given, Value visitor) {
    const Table table = given ? *given : state.table();
    return visit_next(state, table, keys_of(table), visitor, until_true, 0,
                      state.value(script::nil));
  };
}

}  // namespace

void define_visiting_functions(const script::Library& gf) {
  internals(gf.table().state(), "gfutil").define("visit_next", visit_next);
  gf.define("foreach", visit_all(false));
  gf.define("any", visit_all(true));
}

}  // namespace gf::core
