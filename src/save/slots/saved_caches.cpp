// The data store's part in a slot file.
#include "core/framework.h"
#include "save/bindings.h"
#include "save/instance_caches.h"
#include "save/table_walk.h"

namespace gf::save {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

// As a plain field, or as an instance's own value. One that is read from a static row is not saved.
bool is_relation_chain(Value key) {
  return key == "关系链" || key == "_dynamic_关系链";
}

void relink(Table chain, Value roles) {
  for (script::Integer position = chain.length(); position > 0; --position) {
    const script::Scope scope(chain.state());
    const Value link = chain[position];
    if (!link.is_table() || !link["名称"].is_table()) continue;
    const Value role = roles[link["名称"]["name"]];
    if (role && role != link["名称"]) link.set("名称", role);
  }
}

// Copying a record copies the roles in its chains too. This puts the real ones back.
void relink_chains_in(Value cache) {
  const Value roles = framework(cache.state())["newinst_cache"]["o_role"];
  if (!cache || !roles) return;
  walk_tables(cache.as<Table>(), [&](Table /*holder*/, Value key, Table field) {
    if (is_relation_chain(key)) relink(field, roles);
    return true;
  });
}

Value caches_to_save(State state, Value table_name) {
  const Table gf = framework(state);
  const Value all = gf["newinst_cache"];
  relink_chains_in(table_name ? all[table_name] : all);
  return table_name ? all[table_name] : state.list(all, gf["extinst"]);
}

}  // namespace

void define_saved_caches(const script::Library& gf) {
  gf.define("save_ofile", caches_to_save);
  gf.define("load_ofile", [](Table pair) {
    check_instance_caches(pair);
    install_instance_caches(pair);
  });
  gf.define("load_ofile_single", [](Value table_name, std::optional<Table> instances) {
    if (table_name && instances) install_instance_map(table_name, *instances);
  });
}

}  // namespace gf::save
