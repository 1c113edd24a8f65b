/*
 * Fills GF with the data module's caches, record functions and small helpers. Opening it empties
 * the caches first, then defines the lookups, instances, new records and copies. The scratch
 * tables circulate through a pool kept in the state's registry: releasing puts one at the end, and
 * taking removes the last one or makes a new one if the pool is empty.
 */
#include "core/data/store.h"

#include "core/data/copies.h"
#include "core/data/data_table.h"
#include "core/data/instance.h"
#include "core/data/lookups.h"
#include "core/data/new_records.h"
#include "core/framework.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kReleasedTables{"released scratch tables"};

void clear_caches(State state) {
  const Table gf = framework(state);
  for (const char* cache : {"cache", "cacheInst", "newinst_cache"}) gf.set(cache, state.table());
}

// The table is emptied here and not on release, so a taker always starts without old entries or
// metatable. Release a table once only, as the pool does not look for duplicates.
Table take_scratch_table(State state) {
  const auto pool = state.stored(kReleasedTables).as<Table>();
  if (pool.size() == 0) return state.table();
  const auto taken = pool.raw(pool.size()).as<Table>();
  pool.remove(pool.size());
  taken.set_metatable(state.value(script::nil));
  taken.clear();
  return taken;
}

void release_scratch_table(State state, Table released) {
  state.stored(kReleasedTables).as<Table>().append(released);
}

// Only the plus sign is added: 5 gives "+5", -3 keeps its own "-3", 0 gives "0" and nil the empty
// text.
std::string signed_text(Value number) {
  if (number.is_nil()) return "";
  const auto real = number.as<double>();
  return real == 0 ? "0" : fmt::format("{}{}", real > 0 ? "+" : "", number.text());
}

}  // namespace

Table open_data_store(State state) {
  const script::Library gf = exports(state);
  clear_caches(state);
  gf.table().set("extinst", state.table());
  gf.define("clearDynamic", clear_caches);
  define_lookups(gf);
  define_instances(gf);
  define_new_records(gf);
  define_copies(gf);

  state.store(kReleasedTables, state.table());
  gf.define("NewTab", take_scratch_table);
  gf.define("ReleaseTab", release_scratch_table);
  gf.define("number2string", signed_text);
  return gf.table();
}

}  // namespace gf::core
