/*
 * Makes records at run time and finds ids for them. Dynamic records take ids counting up in a
 * range of their own, with the type raised by 0x7000; extension records take ids counting down
 * within the table's normal range. An id counts as used only once an instance is registered under
 * it, so callers register right after taking one. The last id handed out for each table is kept in
 * GF, where the next search begins.
 */
#include "core/data/new_records.h"

#include "core/data/instance.h"
#include "core/framework.h"
#include "engine/settings.h"

namespace gf::core {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kSharedTypeIds{"servershare/luaid"};
constexpr script::RegistryKey kTypeIds{"luaid"};
constexpr script::RegistryKey kTypeIdsByName{"table name to type id"};

// The tables that players add records to.
constexpr std::pair<std::string_view, Integer> kExtensibleTypes[] = {
    {"o_role", 0x1001}, {"o_item", 0x1003}, {"o_kungfu", 0x1006}};

// The registry maps type ids to names; it is turned round at the first call and kept, so later
// changes to those modules go unnoticed. The shared registry is used unless it is empty.
std::optional<std::uint16_t> type_id_of(Value table_name) {
  const State state = table_name.state();
  if (!state.stored(kTypeIdsByName)) {
    const auto shared = engine::optional_module(state, kSharedTypeIds).as<Table>();
    const Table names =
        shared.empty() ? engine::optional_module(state, kTypeIds).as<Table>() : shared;
    const Table by_name = state.table();
    for (auto [type, name] : names.pairs()) by_name.raw_set(name, type);
    state.store(kTypeIdsByName, by_name);
  }
  return state.stored(kTypeIdsByName)[table_name].try_as<std::uint16_t>();
}

bool is_registered(const DataTable& table, Integer id) {
  const script::Scope scope(table.name().state());
  return static_cast<bool>(table.registered({id}));
}

// Both ends are tried. Nothing is reserved: until the id is registered, the same search finds it
// again.
std::optional<Integer> first_free(const DataTable& table, Integer first, Integer last) {
  for (Integer id = first; id <= last; ++id) {
    if (!is_registered(table, id)) return id;
  }
  return std::nullopt;
}

// Goes on from the last id handed out, so that a deleted record's id is used again only when the
// range has run out.
std::optional<Integer> free_dynamic_id(const DataTable& table) {
  const Value name = table.name();
  const auto type = type_id_of(name);
  if (!type) return std::nullopt;

  const Table gf = framework(name.state());
  const Value last_ids = gf["newTextIDIndex"];
  const Value highest_ids = gf["newTextIDIndex_max"];
  const Integer dynamic_type = *type + RecordId::kDynamicOffset;
  // For o_role, type 0x1001 becomes 0x8001, so its ids run from 0x80010001 to 0x8001fffd.
  const Integer lowest = RecordId::of(dynamic_type, 1).bits;
  if (!last_ids[name]) {
    last_ids.set(name, lowest);
    highest_ids.set(name, RecordId::of(dynamic_type, RecordId::kLastDynamicSerial).bits);
  }

  // Read back from GF rather than worked out again, so a limit changed there after the first use
  // holds.
  const auto highest = highest_ids[name].as<Integer>();
  auto id = first_free(table, last_ids[name].as<Integer>(), highest);
  // The second search begins at the bottom and picks up ids whose records have been forgotten. If
  // it fails too, the last id stays as it was.
  if (!id) id = first_free(table, lowest, highest);
  if (id) last_ids.set(name, *id);
  return id;
}

// Gives nothing for other tables, which makes getNewRoot answer nil and addNewInst2Database do
// nothing.
std::optional<Integer> extensible_type(Value table_name) {
  for (const auto& [name, type] : kExtensibleTypes) {
    if (table_name == name) return type;
  }
  return std::nullopt;
}

// Counts down from the end of the type's range, as the static rows count up from its start.
std::optional<Integer> free_extension_id(Value name) {
  const auto type = extensible_type(name);
  if (!type) return std::nullopt;
  const DataTable table(name);
  for (Integer serial = RecordId::kLastSerial; serial > 0; --serial) {
    const script::Scope scope(name.state());
    const RecordId id = RecordId::of(*type, serial);
    // For o_item the search runs from 0x1003ffff down to 0x10030001. Both checks are needed:
    // static rows are not all registered, and registered instances need not have a row.
    if (!table.row_with_id(id) && !table.registered(id)) return id.bits;
  }
  script::fail("no extension id is free in {}", name.text());
}

// The root's type decides the table. The instance gets a dynamic id of its own and reads from the
// root's static row what it does not hold itself.
Table create_instance(State state, Integer root) {
  const DataTable table(table_name_of(state, RecordId{root}.type()));
  if (!table.name()) script::fail("no data table has the record {:#x}", root);
  const Value id = state.value(take_dynamic_id(table).bits);
  const Table instance = make_instance(state.value(root), id, table.name());
  table.instances().raw_set(id, instance);
  return instance;
}

void adopt_as_dynamic(Table adopted, Value table_name) {
  const DataTable table(table_name);
  table.index();
  // Taken before the table is touched, so if no id can be had the error leaves it unchanged.
  const RecordId id = take_dynamic_id(table);
  turn_into_instance(adopted);
  // Replaces a `name` the table already holds; if it has none, the write hook keeps the id as
  // `_dynamic_name`, which reads back as `name`. The root is left as it came.
  adopted.set("name", id.bits);
  table.instances().raw_set(id.bits, adopted);
}

void adopt_as_extension(Table adopted, Value table_name) {
  const auto id = free_extension_id(table_name);
  if (!id) return;
  const DataTable table(table_name);
  // Root and name are the same new id, which has no static row, so the record lives on its own
  // fields.
  adopted.raw_set("root", *id);
  adopted.raw_set("name", *id);
  table.entry("extinst").append(adopted);
  // The search for an id has already indexed the table. Otherwise, indexing it later would replace
  // this list and drop the record from it.
  table.entry("cacheInst").append(adopted);
  table.instances().raw_set(*id, adopted);
  turn_into_instance(adopted);
}

}  // namespace

RecordId take_dynamic_id(const DataTable& table) {
  const Value name = table.name();
  if (!name.is_string()) {
    script::fail("a record made at run time needs the name of its data table, got {}",
                 script::describe_briefly(name));
  }
  // Checked apart from the search, so that a table without a type id and a range that is full
  // raise different errors.
  if (!type_id_of(name)) {
    script::fail(
        "no record of {} can be made at run time: the type-id registry (servershare/luaid) gives "
        "that table no type id",
        name.text());
  }
  const auto id = free_dynamic_id(table);
  if (!id) script::fail("no dynamic id is free in {}", table.name().text());
  return {*id};
}

void define_new_records(const script::Library& gf) {
  const State state = gf.table().state();
  gf.table().set("newTextIDIndex", state.table());
  gf.table().set("newTextIDIndex_max", state.table());
  // Scripts get 0 when there is no id, where take_dynamic_id would raise.
  gf.define("NewTextID", [](Value table) { return free_dynamic_id(DataTable(table)).value_or(0); });
  gf.define("getNewRoot", free_extension_id);
  gf.define("createNewInst", create_instance);
  gf.define("addNewInst2Dynamic", adopt_as_dynamic);
  gf.define("addNewInst2Database", adopt_as_extension);
}

}  // namespace gf::core
