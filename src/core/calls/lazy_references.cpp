// o_meta, the metatable of static rows. A field k may be stored under "__k" as a record id or as
// something to call, and is resolved at its first read. Its length hook is in waiting/calls.lua.
#include "core/calls/calls.h"
#include "core/framework.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

Value lazy_key(Value key) {
  return key.state().value(std::string("__").append(key.text()));
}

// The editor keeps the reference beside its value, to write it back.
Value store(State state, Table row, Value key, Value value) {
  row.raw_set(key, value);
  if (!framework(state)["is_editor"]) row.raw_set(lazy_key(key), script::nil);
  return value;
}

script::Results read_missing(State state, Table row, Value key) {
  const Value reference = row.raw(lazy_key(key));
  if (!reference) return state.results(reference);
  const Table gf = framework(state);
  if (reference.is_number())
    return state.results(store(state, row, key, gf["QueryName"](reference)));

  row.raw_set(lazy_key(key), script::nil);  // first, so that a call which reads the field ends
  return state.then("lazy.store", row, key).call(gf["call"], reference);
}

void write_new(State state, Table row, Value key, Value value) {
  const Table gf = framework(state);
  const bool is_debug_switch = key == "skiptalk" || key == "skipbattle" || key == "strict_debug";
  if (gf["strict_debug"] && !gf["isP"] && !is_debug_switch) {
    script::fail("Error! Attempt to modify data outside logic layer!{}  {}", key.text(),
                 value.text());
  }
  store(state, row, key, value);
}

bool wants_lazy_trees(State state) {
  return !framework(state)["is_editor"] && !new_layout_flag(state);
}

void make_lazy(Table table, Value metatable, bool whole_tree) {
  const script::Nesting nesting(table.state(), "the table given to meta");
  if (whole_tree) {
    for (auto [key, value] : table.pairs()) {
      if (value.is_table()) make_lazy(value.as<Table>(), metatable, true);
    }
  }
  if (!table.metatable()) table.set_metatable(metatable);
}

void meta(State state, Value value) {
  if (!value.is_table() || !wants_lazy_trees(state)) return;
  make_lazy(value.as<Table>(), framework(state)["o_meta"], true);
}

void editor_meta(State state, Value value) {
  if (!value.is_table()) return;
  make_lazy(value.as<Table>(), framework(state)["o_meta"], wants_lazy_trees(state));
}

}  // namespace

void define_lazy_references(const script::Library& gf) {
  const State state = gf.table().state();
  const script::Library metatable(state.table(), "o_meta");
  metatable.define("__index", read_missing);
  metatable.define("__newindex", write_new);
  internals(state, "lazy").define("store", store);

  gf.table().set("o_meta", metatable.table());
  gf.define("meta", meta);
  gf.define("editor_meta", editor_meta);
}

}  // namespace gf::core
