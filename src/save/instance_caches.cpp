#include "save/instance_caches.h"

#include <algorithm>
#include <vector>

#include "core/data/data_table.h"
#include "core/framework.h"
#include "save/table_walk.h"

namespace gf::save {
namespace {

using core::DataTable;
using core::framework;
using script::Table;
using script::Value;

// An update may have removed a table. Its records stay in the save, in case it comes back.
bool is_present(Value name) {
  return names_data_table(name) && name.state().require_if_present(name.as<std::string_view>());
}

bool is_plain_table(Value value) {
  return value.is_table() && !value.metatable();
}

void list_records(Table gf, Value name) {
  DataTable(name).index_again();
  if (const Value extensions = gf["extinst"][name]) {
    const auto records = gf["cacheInst"][name].as<Table>();
    for (const Value instance : extensions.elements()) records.append(instance);
  }
}

// A static row's lazy reference is resolved only once, and so to an instance from before the load.
// What a game wrote through it would be missing from the next save.
void renew_resolved_references(Table gf) {
  const Value instance_behaviour = gf["new_meta"];
  const Value row_behaviour = gf["o_meta"];
  const auto renew = [&](Table holder, Value key, Table field) {
    const Value behaviour = field.metatable();
    if (behaviour == instance_behaviour) {
      if (const Value loaded = gf["QueryName"](field["name"])) holder.raw_set(key, loaded);
    }
    return behaviour == row_behaviour;
  };
  // A copy of the list, since a look-up may index another table.
  const Table indexed = gf.state().table();
  for (auto [name, rows] : gf["cache"].as<Table>().pairs()) indexed.append(rows);
  for (const Value rows : indexed.elements()) walk_tables(rows.as<Table>(), renew);
}

// In the order they were made, which is by descending id from the top of the table's range.
Table extension_instances(Value name, Table instances) {
  std::vector<script::Integer> ids;
  for (auto [id, instance] : instances.pairs()) {
    const bool is_its_own_root = id.is_integer() && instance.as<Table>().raw("root") == id;
    if (is_its_own_root && !DataTable(name).row_with_id({id.as<script::Integer>()})) {
      ids.push_back(id.as<script::Integer>());
    }
  }
  std::ranges::sort(ids, std::greater());
  const Table list = name.state().table();
  for (const script::Integer id : ids) {
    const script::Scope scope(name.state());
    list.append(instances.raw(id));
  }
  return list;
}

}  // namespace

bool names_data_table(Value name) {
  return name.try_as<std::string_view>().value_or("").starts_with("o_");
}

void check_instance_caches(Value pair) {
  for (const int element : {1, 2}) {
    const Value cache = pair.as<Table>().raw(element);
    if (!is_plain_table(cache)) script::fail("an instance cache is missing");
    for (auto [name, entry] : cache.as<Table>().pairs()) {
      if (!name.is_string() || !is_plain_table(entry)) script::fail("these are no instance caches");
      is_present(name);
    }
  }
}

void install_instance_caches(Value pair) {
  const Table gf = framework(pair.state());
  const auto instances = pair.as<Table>().raw(1).as<Table>();

  // Also the tables that the save does not know: they are back to their static values.
  const Table names = gf.state().table();
  for (auto [name, rows] : gf["cache"].as<Table>().pairs()) names.raw_set(name, true);
  for (auto [name, map] : instances.pairs()) {
    if (is_present(name)) names.raw_set(name, true);
  }

  gf.set("newinst_cache", instances);
  gf.set("extinst", pair.as<Table>().raw(2));
  for (auto [name, present] : names.pairs()) list_records(gf, name);
  renew_resolved_references(gf);
}

void install_instance_map(Value table_name, Table instances) {
  const Table gf = framework(table_name.state());
  DataTable(table_name).index();
  if (gf["newinst_cache"][table_name] == instances) return;  // it came with all the others

  const Table extensions = extension_instances(table_name, instances);
  gf["newinst_cache"].set(table_name, instances);
  gf["extinst"].set(table_name, extensions.empty() ? std::nullopt : std::optional(extensions));
  list_records(gf, table_name);
  renew_resolved_references(gf);
}

}  // namespace gf::save
