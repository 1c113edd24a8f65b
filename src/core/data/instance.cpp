#include "core/data/instance.h"

#include "core/data/copies.h"
#include "core/data/data_table.h"
#include "core/framework.h"
#include "core/util/waiting_reads.h"

namespace gf::core {
namespace {

using script::nil;
using script::Results;
using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kBehaviour{"new_meta"};
constexpr script::RegistryKey kOwnFields{"key to the field of its own value"};

// The field that holds an own value of `key`; nil for a key that is neither a text nor a number.
Value own_field(Value key) {
  const State state = key.state();
  if (!key.is_string() && !key.is_number()) return state.value(nil);
  const auto known = state.stored(kOwnFields).as<Table>();
  if (const Value field = known.raw(key)) return field;

  // 2.0 and 2 are one key, as in any table.
  const auto whole = key.try_as<script::Integer>();
  const Value field = state.value(whole ? fmt::format("_dynamic_{}", *whole)
                                        : fmt::format("_dynamic_{}", key.text()));
  if (key.is_string()) known.raw_set(key, field);
  return field;
}

Value table_name(Table instance) {
  if (const Value held = instance.raw("dbname")) return held;
  return instance["dbname"];
}

// The set of the fields of which every instance gets a copy of its own.
Table copied_fields(const DataTable& table) {
  const State state = table.name().state();
  const Value type_name = table.type_name();
  if (!type_name) return state.table();
  const Value sets = framework(state)["needcopy_table"];
  if (const Value known = sets[type_name]) return known.as<Table>();

  const Table set = state.table();
  const Value definition = type_definition(type_name);
  if (const Value fields = definition ? definition["define"] : definition) {
    for (const Value field : fields.elements()) {
      if (field.is_table() && field["needcopy"] && field["name"]) set.raw_set(field["name"], true);
    }
  }
  sets.set(type_name, set);
  return set;
}

// What the instance answers for a key whose value in the static row is `value`.
Value from_static(Table instance, Value key, Value value) {
  if (value.is_nil()) return value;
  const Table copied = copied_fields(DataTable(table_name(instance)));
  if (!value.is_table() || !copied.raw(key)) return value;

  const Table copy = instance.state().table();
  copy_sharing_records(value.as<Table>(), copy);
  instance.raw_set(own_field(key), copy);
  return copy;
}

Results read(State state, Table instance, Value key) {
  const Value field = own_field(key);
  if (!field) return state.results(nil);
  if (const Value own = instance.raw(field); !own.is_nil()) return state.results(own);

  const auto root = to_record_id(instance.raw("root"));
  if (!root) return state.results(nil);
  if (key == "dbname") return state.results(table_name_of(state, root->type()));
  if (const Value deleted = instance.raw("delete_key"); deleted && deleted[key]) {
    return state.results(nil);
  }

  const auto row = DataTable(table_name(instance)).row(*root).try_as<Table>();
  if (!row) return state.results(nil);
  if (!read_calls_hook(*row, key)) return state.results(from_static(instance, key, (*row)[key]));
  const Value resolve = hook_of(*row, "__index");
  return state.then("new_meta.from_static", instance, key).call(resolve, *row, key);
}

void mark_deleted(Table data, Value key) {
  data.subtable("delete_key").raw_set(key, true);
}

void write(Table instance, Value key, Value value) {
  const Value field = own_field(key);
  if (!field) script::fail("a record's key must be a string or a number, got {}", key.type_name());
  instance.raw_set(field, value);
  if (value.is_nil()) mark_deleted(instance, key);
}

void delete_field(Value data, Value key) {
  if (!counts_as_table(data) || key.is_nil()) return;
  data.set(key, nil);
  if (data.is_table()) mark_deleted(data.as<Table>(), key);
}

}  // namespace

Table make_instance(Value root, Value id, Value table_name) {
  const Table instance = root.state().table(0, 3);
  instance.raw_set("root", root);
  instance.raw_set("name", id);
  instance.raw_set("dbname", table_name);
  turn_into_instance(instance);
  return instance;
}

void turn_into_instance(Table table) {
  table.set_metatable(table.state().stored(kBehaviour));
}

void define_instances(const script::Library& gf) {
  const State state = gf.table().state();
  const script::Library behaviour = internals(state, "new_meta");
  behaviour.define("__index", read);
  behaviour.define("__newindex", write);
  internals(state, "new_meta").define("from_static", from_static);
  state.store(kBehaviour, behaviour.table());
  state.store(kOwnFields, state.table());

  gf.table().set("new_meta", behaviour.table());
  gf.table().set("needcopy_table", state.table());
  gf.define("DeleteDataAttr", delete_field);
}

}  // namespace gf::core
