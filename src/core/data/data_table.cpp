/*
 * Finds the module of a data table, indexes its rows by id and hands out rows and the records that
 * stand for them. The first lookup by id or number indexes the table: it notes the type's
 * definition, fills `cache` and makes the records. Later lookups read those caches from GF, where
 * other code shares them. An entry in `cache` is the sign that a table has been indexed.
 */
#include "core/data/data_table.h"

#include "core/data/instance.h"
#include "core/framework.h"
#include "engine/settings.h"

namespace gf::core {

using script::Integer;
using script::nil;
using script::State;
using script::Table;
using script::Value;

namespace {

constexpr script::RegistryKey kTypeDefinitions{"o_typedef"};
constexpr script::RegistryKey kDefinitionsByTable{"table name to its type's definition"};

Table definitions_by_table(State state) {
  if (const auto known = state.stored(kDefinitionsByTable).try_as<Table>()) return *known;
  state.store(kDefinitionsByTable, state.table());
  return state.stored(kDefinitionsByTable).as<Table>();
}

// A type without a row in `o_typedef` still gets a definition, {name = its name}, so copied_fields
// can keep an empty set for it.
Value definition_or_blank(Value type_name) {
  if (!type_name) return type_name;
  if (const Value definition = type_definition(type_name)) return definition;
  const Table blank = type_name.state().table();
  blank.raw_set("name", type_name);
  return blank;
}

}  // namespace

Value table_name_of(State state, std::int64_t type) {
  return framework(state)["GetTextOwner"](type);
}

// A root of 0x10010005 has type 0x1001, and GF.GetTextOwner names the table for that. A root that
// is no number gives nil.
Value table_name_of(Value record) {
  const auto root = to_record_id(record["root"]);
  return root ? table_name_of(record.state(), root->type()) : record.state().value(nil);
}

Value type_definition(Value type_name) {
  const State state = type_name.state();
  if (const Value rows = engine::optional_module(state, kTypeDefinitions)[kRowsElement]) {
    for (const Value row : rows.elements()) {
      if (row["name"] == type_name) return row;
    }
  }
  return state.value(nil);
}

DataTable::DataTable(Value name) : name_(name), gf_(framework(name.state())) {}

Value DataTable::load() const {
  const State state = gf_.state();
  if (!name_) return state.value(nil);
  const Value module = state.require(name_.as<std::string_view>());
  return counts_as_table(module) ? module : state.value(nil);
}

Value DataTable::type_name() const {
  const Value module = load();
  return module ? module[kTypeNameElement] : module;
}

// As indexing found it, which spares each lookup the walk through `o_typedef`.
Value DataTable::definition() const {
  return definitions_by_table(gf_.state()).raw(name_);
}

// Worked out once for a type and shared by its tables. A `define` of {name = "skills", needcopy =
// true} and {name = "hp"} gives {skills = true}.
Value DataTable::copied_fields() const {
  const Value type = definition();
  if (!type) return type;
  const Value sets = gf_["needcopy_table"];
  if (const Value known = sets[type["name"]]) return known;

  const Table set = gf_.state().table();
  if (const Value fields = type["define"]) {
    for (const Value field : fields.elements()) {
      if (field.is_table() && field["needcopy"] && field["name"]) set.raw_set(field["name"], true);
    }
  }
  sets.set(type["name"], set);
  return set;
}

Table DataTable::entry(const char* cache) const {
  return gf_[cache].as<Table>().subtable(name_);
}

bool DataTable::index() const {
  if (!name_) return false;
  const script::Scope scope(gf_.state());
  // Loading comes first: a module that fails to load must not be left looking like an empty table.
  const Value module = load();
  if (!gf_["cache"][name_]) index_rows(module ? module[kRowsElement] : module);
  return static_cast<bool>(module);
}

// Unlike index, this walks the rows even if `cache` has the table. Instances that are still
// registered are listed again, not made anew.
void DataTable::index_again() const {
  const script::Scope scope(gf_.state());
  const Value module = load();
  index_rows(module ? module[kRowsElement] : module);
}

void DataTable::index_rows(Value rows) const {
  // Stored before the rows are walked, because record_of asks the definition whether the type is
  // static.
  definitions_by_table(gf_.state()).raw_set(name_, definition_or_blank(type_name()));
  // Made before the check for rows, so a table without rows counts as indexed too.
  const Table by_id = entry("cache");
  const Table records = gf_.state().table();
  gf_["cacheInst"].set(name_, records);
  if (!rows) return;

  for (const Value row : rows.elements()) {
    const Value id = row["name"];
    if (id.is_nil()) continue;
    // Past the write guard, as a table may be first used outside the logic layer.
    if (!row["root"]) row.as<Table>().raw_set("root", id);
    // Of two rows with one id, the later wins here. A row whose id is a text can be found by it
    // but gets no record.
    by_id.raw_set(id, row);
    if (id.is_number()) records.append(record_of(row));
  }
  for (const Value row : rows.elements()) {
    if (!row.metatable()) gf_["meta"](row);
  }
}

// A registered instance comes first, so repeated lookups give the same one and its changes stay
// visible. Rows of a static type stand for themselves and are not registered.
Value DataTable::record_of(Value row) const {
  const Table map = instances();
  const Value id = row["name"];
  if (const Value known = map.raw(id)) return known;
  if (const Value type = definition(); type && type["static"]) return row;
  const Table made = make_instance(row["root"], id, name_);
  map.raw_set(id, made);
  return made;
}

Value DataTable::row_at(Integer number) const {
  if (!index()) return gf_.state().value(nil);
  const Value rows = load()[kRowsElement];
  return rows ? rows[number] : rows;
}

Value DataTable::row_with_id(RecordId id) const {
  if (const Value indexed = gf_["cache"][name_]) return indexed[id.bits];
  return index() ? gf_["cache"][name_][id.bits] : gf_.state().value(nil);
}

Value DataTable::row(RecordId id_or_number) const {
  return id_or_number.is_row_number() ? row_at(id_or_number.bits) : row_with_id(id_or_number);
}

// Neither loads the table nor makes its map, so a search through many ids leaves no trace.
Value DataTable::registered(RecordId id) const {
  const Value map = gf_["newinst_cache"][name_];
  return map ? map[id.bits] : map;
}

Value DataTable::record_at(Integer number) const {
  const Value found = row_at(number);
  if (!found || !found["name"].is_number()) return gf_.state().value(nil);
  return record_of(found);
}

// An id made at run time has no static row and is found among the instances only.
Value DataTable::record_with_id(RecordId id) const {
  const Value found = row_with_id(id);
  return found ? record_of(found) : instances().raw(id.bits);
}

}  // namespace gf::core
