/*
 * Defines the functions of GF that scripts use to find tables, rows and records and to keep the
 * register of instances. Most are thin layers over DataTable that sort out their arguments first:
 * a number may be a record's id or a row's position, and a missing table name may be worked out
 * from the id's type. Lookups answer nil for what they do not find, though loading a module that
 * does not exist raises. Instances are registered in GF's `newinst_cache`, which lookups of
 * records consult and fill.
 */
#include "core/data/lookups.h"

#include "core/data/data_table.h"
#include "core/framework.h"
#include "script/pinned.h"

namespace gf::core {
namespace {

using script::Integer;
using script::nil;
using script::State;
using script::Table;
using script::Value;

// Without a key the answer is the type's `define`, its list of fields.
Value definition_field(State state, Value type_name, Value key) {
  const Value definition = type_definition(type_name);
  return definition ? definition[key ? key : state.value("define")] : definition;
}

Value is_static(State state, Value table) {
  return definition_field(state, DataTable(table).type_name(), state.value("static"));
}

// A table that is named wins over the one the id's type points to. Even a small number is taken as
// an id here, not as a position.
Value static_row_by_id(State state, Value number, Value table) {
  const auto id = to_record_id(number);
  if (!id) return state.value(nil);
  return DataTable(table ? table : table_name_of(state, id->type())).row_with_id(*id);
}

// Positions must be whole: 2.5 gives nil, while an id is rounded down.
Value static_row_by_number(State state, Value number, Value table) {
  const auto position = number.try_as<Integer>();
  return position ? DataTable(table).row_at(*position) : state.value(nil);
}

// With a table, 12 means its twelfth row and 0x10030005 an id. Without one, both are looked up as
// ids.
Value static_row(State state, Value number, Value table) {
  const auto id = to_record_id(number);
  return id && table ? DataTable(table).row(*id) : static_row_by_id(state, number, table);
}

// Empty when the module is no table, but 0 when it is one without rows. Counting does not index
// the table.
std::optional<Integer> row_count(Value table) {
  const Value module = DataTable(table).load();
  if (!module) return std::nullopt;
  const Value rows = module[kRowsElement];
  return rows ? rows.length() : 0;
}

// GF.QueryName, which games call all the time. It remembers which table the engine names for a
// type, and asks every time only when the game has put a GetTextOwner of its own in place.
class RecordFinder {
 public:
  explicit RecordFinder(Table gf)
      : gf_(gf),
        owners_(gf.state().table()),
        owner_lookup_key_(gf.state().value("GetTextOwner")),
        instances_key_(gf.state().value("newinst_cache")) {}

  Value operator()(State state, Value number, Value table) const {
    const auto id = to_record_id(number);
    if (!id) return state.value(nil);
    const auto gf = gf_.get(state).as<Table>();
    // A position means something only within a table, so without a table name this finds nothing.
    if (id->is_row_number()) return DataTable(table).record_at(id->bits);
    const Value name = table ? table : owner(gf, id->type());
    if (!name) return state.value(nil);
    // An instance already registered is returned without loading or indexing its table.
    if (const Value instances = instances_key_.field_of(gf)[name]) {
      if (const Value known = instances[id->bits]) return known;
    }
    return DataTable(name).record_with_id(*id);
  }

 private:
  Value owner(Table gf, Integer type) const {
    const auto ask = [&] {
      const Value look_up = gf["GetTextOwner"];
      const Value name = look_up(type);
      // Ids made at run time carry a raised type: 0x8001 has no table of its own, so 0x8001 -
      // 0x7000 = 0x1001 is asked for next.
      return name ? name : look_up(type - RecordId::kDynamicOffset);
    };
    if (owner_lookup_key_.field_of(gf)) return ask();

    const auto owners = owners_.get(gf.state()).as<Table>();
    if (const Value known = owners.raw(type)) return known;
    // Storing nil keeps nothing, so a type without a table is asked about again next time.
    owners.raw_set(type, ask());
    return owners.raw(type);
  }

  script::Pinned gf_;
  script::Pinned owners_;  // type id to table name
  script::Pinned owner_lookup_key_;
  script::Pinned instances_key_;
};

Value record_by_number(State state, Value table, Value number) {
  const auto position = number.try_as<Integer>();
  return position ? DataTable(table).record_at(*position) : state.value(nil);
}

// Element 1 is the type's name and 2 the rows, which are the default.
Value module_element(State state, Value name, std::optional<Integer> element) {
  const DataTable table(name);
  return table.index() ? table.load()[element.value_or(kRowsElement)] : state.value(nil);
}

Value record_list(State state, Value table, std::optional<Integer> element) {
  const Table gf = framework(state);
  if (gf["is_editor"]) return module_element(state, table, element);
  // Indexing puts a new list into `cacheInst`, so it has to be read again afterwards.
  if (const Value records = gf["cacheInst"][table]) return records;
  DataTable(table).index();
  return gf["cacheInst"][table];
}

// Outside the editor the element asked for is ignored and the rows are returned.
Value row_list(State state, Value table, std::optional<Integer> element) {
  return module_element(state, table, framework(state)["is_editor"] ? element : std::nullopt);
}

// Nothing is no record, and is let pass; a number or a text is a mistake.
void check_record(const char* function, Value instance) {
  if (instance && !instance.is_table() && !instance.is_userdata()) {
    script::fail("bad argument #1 to '{}' (a record instance expected, got {})", function,
                 script::describe_briefly(instance));
  }
}

void register_instance(Value instance, Value table_name) {
  check_record("DBAdd", instance);
  if (!instance || !instance["name"]) return;
  const DataTable table(table_name ? table_name : table_name_of(instance));
  if (!table.index()) return;
  const Table map = table.instances();
  // The first instance under an id stays; adding another with the same id changes nothing.
  if (!map[instance["name"]]) map.set(instance["name"], instance);
}

void forget_instance(Value instance) {
  check_record("DBDelete", instance);
  if (!instance || !instance["name"]) return;
  const DataTable table(table_name_of(instance));
  // Only the register forgets it: the list in `cacheInst` still holds it. If the id belongs to a
  // static row, the next lookup by id makes a new instance, unless the type is static.
  if (table.index()) table.instances().set(instance["name"], nil);
}

// A record without a root counts as its own origin, so a row and an instance made from it match.
// If either is missing the answer is nil, not false.
std::optional<bool> have_same_root(Value one, Value other) {
  if (!one || !other) return std::nullopt;
  const auto origin = [](Value of) { return of["root"] ? of["root"] : of["name"]; };
  return origin(one) == origin(other);
}

Value instance_map(State state, Value table) {
  return framework(state)["newinst_cache"][table];
}

// Answers true or nil, never false.
std::optional<bool> is_registered(State state, Value table, Value id) {
  const Value map = instance_map(state, table);
  return map && map[id] ? std::optional(true) : std::nullopt;
}

}  // namespace

void define_lookups(const script::Library& gf) {
  gf.define("IsTable", counts_as_table);
  gf.define("DBLoad", [](Value table) { return DataTable(table).load(); });
  gf.define("GetDBDef", definition_field);
  gf.define("getDBDefName", [](Value table) { return DataTable(table).type_name(); });
  gf.define("IsStaticTable", is_static);
  gf.define("QueryInit", [](Value table) { DataTable(table).index(); });
  gf.define("QueryStaticByName", static_row_by_id);
  gf.define("QueryStaticByIndex", static_row_by_number);
  gf.define("QueryStatic", static_row);
  gf.define("QuerySize", row_count);
  // Built once, so the table names it remembers last from call to call.
  gf.define("QueryName", RecordFinder(gf.table()));
  gf.define("QueryIndex", record_by_number);
  gf.define("DBTable", record_list);
  gf.define("DBTable12", row_list);
  gf.define("DBInst", instance_map);
  gf.define("DBAdd", register_instance);
  gf.define("DBDelete", forget_instance);
  gf.define("getDBName", [](Table of) { return table_name_of(of); });
  gf.define("CompareInst", have_same_root);
  gf.define("hasID", is_registered);
}

}  // namespace gf::core
