/*
 * Builds the tables that let a save refer to live objects by key. Smaller sets are merged into the
 * slot set, and keys_by_object turns a set round for the writer. Reader and writer must start from
 * the same set, or a written key finds no object.
 */
#include "save/permanents.h"

#include "core/framework.h"

namespace gf::save {
namespace {

using script::State;
using script::Table;
using script::Value;

// The numbers run on from 2, so Framework is 5 and InstanceBehaviour is 8. An entry inserted in
// the middle would shift those after it and break the keys in existing saves; a new one belongs at
// the end.
enum class Key { Pool = 2, Yield, Resume, Framework, Xpcall, LazyBehaviour, InstanceBehaviour };

constexpr std::string_view kFrameworkPrefix = "_GF_";

void add_functions(Table permanents, Table functions, std::string_view prefix) {
  for (auto [name, value] : functions.pairs()) {
    if (name.is_string() && value.is_function()) {
      permanents.raw_set(fmt::format("{}{}", prefix, name.text()), value);
    }
  }
}

// Of several keys for one object, the one with the highest rank is written.
int rank(Value key) {
  // Zero for nil lets the first key found for an object beat having none.
  if (key.is_nil()) return 0;
  if (!key.is_string()) return 1;
  return key.as<std::string_view>().starts_with(kFrameworkPrefix) ? 3 : 2;
}

}  // namespace

Table platform_permanents(State state) {
  const Table permanents = state.table();
  permanents.set("_ENV", state.globals());
  permanents.set(Key::Framework, core::framework(state));
  permanents.set(Key::Xpcall, state.globals()["xpcall"]);
  return permanents;
}

Table behaviour_permanents(State state) {
  const Table permanents = state.table();
  permanents.set(Key::LazyBehaviour, core::framework(state)["o_meta"]);
  permanents.set(Key::InstanceBehaviour, core::framework(state)["new_meta"]);
  return permanents;
}

Table slot_permanents(State state) {
  const Table permanents = platform_permanents(state);
  for (auto [key, object] : behaviour_permanents(state).pairs()) permanents.set(key, object);
  const Value pool = state.require("co");
  permanents.set(Key::Pool, pool);
  permanents.set(Key::Yield, pool["yield"]);
  permanents.set(Key::Resume, pool["resume"]);

  const Table gf = core::framework(state);
  // A function that is both in the api and in GF gets two keys, such as "Save" and "_GF_Save".
  // Reading accepts either, and writing picks the prefixed one by its rank.
  add_functions(permanents, gf["api"].as<Table>(), "");
  add_functions(permanents, gf, kFrameworkPrefix);
  return permanents;
}

Table keys_by_object(Table permanents) {
  const Table keys = permanents.state().table();
  for (auto [key, object] : permanents.pairs()) {
    // The comparison is strict, so of two keys with equal rank the one met first stays.
    if (rank(key) > rank(keys.raw(object))) keys.raw_set(object, key);
  }
  return keys;
}

}  // namespace gf::save
