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

// The elements of a data table's module.
constexpr int kTypeName = 1;
constexpr int kRows = 2;

}  // namespace

std::optional<RecordId> to_record_id(Value value) {
  if (const auto whole = value.try_as<Integer>()) return RecordId{*whole};
  if (!value.is_number()) return std::nullopt;
  const auto rounded = value.state().value(std::floor(value.as<double>())).try_as<Integer>();
  return rounded ? std::optional(RecordId{*rounded}) : std::nullopt;
}

Value table_name_of(State state, std::int64_t type) {
  return framework(state)["GetTextOwner"](type);
}

Value table_name_of(Value record) {
  const auto root = to_record_id(record["root"]);
  return root ? table_name_of(record.state(), root->type()) : record.state().value(nil);
}

Value type_definition(Value type_name) {
  const State state = type_name.state();
  if (const Value rows = engine::optional_module(state, kTypeDefinitions)[kRows]) {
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
  return module ? module[kTypeName] : module;
}

Value DataTable::is_static() const {
  const Value definition = type_definition(type_name());
  return definition ? definition["static"] : definition;
}

Table DataTable::entry(const char* cache) const {
  return gf_[cache].as<Table>().subtable(name_);
}

bool DataTable::index() const {
  if (!name_) return false;
  const script::Scope scope(gf_.state());
  // Loading comes first: a module that fails to load must not be left looking like an empty table.
  const Value module = load();
  if (!gf_["cache"][name_]) index_rows(module ? module[kRows] : module);
  return static_cast<bool>(module);
}

void DataTable::index_rows(Value rows) const {
  const bool is_static_type = rows && is_static();
  const Table by_id = entry("cache");
  const Table records = gf_.state().table();
  gf_["cacheInst"].set(name_, records);
  if (!rows) return;

  for (const Value row : rows.elements()) {
    const Value id = row["name"];
    if (id.is_nil()) continue;
    // Past the write guard, as a table may be first used outside the logic layer.
    if (!row["root"]) row.as<Table>().raw_set("root", id);
    by_id.raw_set(id, row);
    if (id.is_number()) records.append(record_of(row, is_static_type));
  }
  for (const Value row : rows.elements()) {
    if (!row.metatable() && gf_["meta"]) gf_["meta"](row);
  }
}

Value DataTable::record_of(Value row, bool is_static_type) const {
  const Table map = instances();
  const Value id = row["name"];
  if (const Value known = map.raw(id)) return known;
  if (is_static_type) return row;
  const Table made = make_instance(row["root"], id, name_);
  map.raw_set(id, made);
  return made;
}

Value DataTable::row_at(Integer number) const {
  if (!index()) return gf_.state().value(nil);
  const Value rows = load()[kRows];
  return rows ? rows[number] : rows;
}

Value DataTable::row_with_id(RecordId id) const {
  if (const Value indexed = gf_["cache"][name_]) return indexed[id.bits];
  return index() ? gf_["cache"][name_][id.bits] : gf_.state().value(nil);
}

Value DataTable::row(RecordId id_or_number) const {
  return id_or_number.is_row_number() ? row_at(id_or_number.bits) : row_with_id(id_or_number);
}

Value DataTable::registered(RecordId id) const {
  const Value map = gf_["newinst_cache"][name_];
  return map ? map[id.bits] : map;
}

Value DataTable::record_at(Integer number) const {
  const Value found = row_at(number);
  if (!found || !found["name"].is_number()) return gf_.state().value(nil);
  return record_of(found, static_cast<bool>(is_static()));
}

Value DataTable::record_with_id(RecordId id) const {
  if (const Value known = registered(id)) return known;
  const Value found = row_with_id(id);
  if (found) return record_of(found, static_cast<bool>(is_static()));
  instances();
  return found;
}

}  // namespace gf::core
