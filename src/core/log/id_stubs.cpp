// Replaces the records inside a table by stubs {i_d = id}, and back, so that the table can be sent
// or stored without them.
#include "core/framework.h"
#include "core/log/helpers.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

Table make_stub(Value id) {
  const Table stub = id.state().table();
  stub.raw_set("i_d", id);
  return stub;
}

// `known` maps each table met so far to what stands for it when it is met again.
void replace_records(Table table, Table known) {
  const State state = table.state();
  if (known[table]) return;
  const script::Nesting nesting(state, "the table");
  table.set_metatable(state.value(script::nil));
  known.set(table, table);

  for (auto [key, value] : table.pairs()) {
    if (!value.is_table()) continue;
    if (const Value replacement = known[value]) {
      table.raw_set(key, replacement);
      continue;
    }
    const Value name = value["name"];
    const Value root = value["root"];
    if (!name.is_number() && !root.is_number()) {
      replace_records(value.as<Table>(), known);
      continue;
    }
    const Value id = name.is_number() ? name : root;
    const Table repeated = make_stub(id);
    if (name.is_number()) repeated.raw_set("r_t", root);
    known.set(value, repeated);
    table.raw_set(key, make_stub(id));
  }
}

void restore_records(Table table, Table visited) {
  const State state = table.state();
  if (visited.raw(table)) return;
  const script::Nesting nesting(state, "the table");
  visited.raw_set(table, true);

  for (auto [key, value] : table.pairs()) {
    if (!value.is_table()) continue;
    const Value id = value.as<Table>().raw("i_d");
    if (!id) {
      restore_records(value.as<Table>(), visited);
      continue;
    }
    const Value record = framework(state)["QueryName"](state.to_number(id));
    table.raw_set(key, record);
    if (!record) state.print(fmt::format("--== 无法解析:{}", id.text()));
  }
}

}  // namespace

void define_id_stubs(const script::Library& gf) {
  gf.define("Obj2ID", [](State state, Table table, std::optional<Table> known) {
    replace_records(table, known ? *known : state.table());
  });
  gf.define("ID2Obj", [](State state, Table table) { restore_records(table, state.table()); });
}

}  // namespace gf::core
