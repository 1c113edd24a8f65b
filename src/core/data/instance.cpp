/*
 * Gives record instances their behaviour through a metatable with hooks for reading and writing. A
 * write lands in a field with the prefix `_dynamic_`; a read looks there first, then at the
 * deletion marks, then in the static row. Lua runs these hooks only for keys the instance does not
 * hold itself, so `root`, `name` and `dbname` bypass them once set. define_instances must run
 * before the first instance is made, since it stores the metatable.
 */
#include "core/data/instance.h"

#include "core/data/copies.h"
#include "core/data/data_table.h"
#include "core/framework.h"
#include "core/util/waiting_reads.h"
#include "script/pinned.h"

namespace gf::core {
namespace {

using script::nil;
using script::Results;
using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kBehaviour{"new_meta"};

// A game may make up keys without end, so their fields are forgotten now and then.
constexpr std::size_t kMaxKnownKeys = 16384;

// The mark hides the static row's value. It stays when the key is written again, which does no
// harm to reads, as they try the own value first.
void mark_deleted(Table data, Value key) {
  data.subtable("delete_key").raw_set(key, true);
}

// The hooks of GF.new_meta. Every read of a record's field comes through here, so what they need is
// kept at hand.
class Behaviour {
 public:
  explicit Behaviour(Table gf)
      : gf_(gf),
        own_fields_(gf.state().table()),
        root_key_(gf.state().value("root")),
        table_key_(gf.state().value("dbname")),
        deleted_key_(gf.state().value("delete_key")),
        cache_key_(gf.state().value("cache")) {}

  Results read(State state, Table instance, Value key) const {
    const Value field = own_field(key);
    if (!field) return state.results(nil);
    if (const Value own = instance.raw(field); !own.is_nil()) return state.results(own);

    const auto root = to_record_id(root_key_.field_of(instance));
    if (!root) return state.results(nil);
    // Answered from the root alone, before any static row is needed: table_name relies on this
    // when the instance holds no `dbname`, and would otherwise call itself through static_row.
    if (key == "dbname") return state.results(table_name_of(state, root->type()));
    if (const Value deleted = deleted_key_.field_of(instance); deleted && deleted[key]) {
      return state.results(nil);
    }

    const auto row = static_row(instance, *root).try_as<Table>();
    if (!row) return state.results(nil);
    if (const Value held = row->raw(key); !held.is_nil()) {
      return state.results(from_static(instance, key, held));
    }
    const Value resolve = hook_of(*row, "__index");
    if (!resolve) return state.results(from_static(instance, key, (*row)[key]));
    // The hook's result goes on to from_static with the same instance and key. The name given here
    // must match the one under which define_instances defines that function.
    return state.then("new_meta.from_static", instance, key).call(resolve, *row, key);
  }

  // What the instance answers for a key whose value in the static row is `value`.
  Value from_static(Table instance, Value key, Value value) const {
    // A table in a field marked `needcopy` is copied at the first read and kept as an own value,
    // so changing it leaves the static row alone and the next read finds the same copy. Other
    // tables are handed out shared.
    if (!value.is_table()) return value;
    const Value copied = DataTable(table_name(instance)).copied_fields();
    if (!copied || !copied[key]) return value;

    const Table copy = instance.state().table();
    copy_sharing_records(value.as<Table>(), copy);
    instance.raw_set(own_field(key), copy);
    return copy;
  }

  void write(Table instance, Value key, Value value) const {
    const Value field = own_field(key);
    if (!field) script::fail("a record's key is a string or a number, not a {}", key.type_name());
    // Raw, or the hook would run again for the prefixed field. Setting hp to 5 stores
    // `_dynamic_hp` = 5; setting it to nil removes that field and marks hp in `delete_key`.
    instance.raw_set(field, value);
    if (value.is_nil()) mark_deleted(instance, key);
  }

 private:
  Value table_name(Table instance) const {
    const Value held = table_key_.field_of(instance);
    return held ? held : instance["dbname"];
  }

  Value static_row(Table instance, RecordId root) const {
    const Value name = table_name(instance);
    const Value indexed = cache_key_.field_of(gf_.get(name.state()).as<Table>())[name];
    // The quick way needs an indexed table and a true id. DataTable::row does the rest: it indexes
    // the table and takes a root below 10000 as a row's position.
    return indexed && !root.is_row_number() ? indexed[root.bits] : DataTable(name).row(root);
  }

  // The field that holds an own value of `key`; nil for a key that is neither a text nor a number.
  Value own_field(Value key) const {
    const State state = key.state();
    if (!key.is_string() && !key.is_number()) return state.value(nil);
    const auto known = own_fields_.get(state).as<Table>();
    if (const Value field = known.raw(key)) return field;

    // 2.0 and 2 are one key, as in any table.
    const auto whole = key.try_as<script::Integer>();
    const Value field = state.value(whole ? fmt::format("_dynamic_{}", *whole)
                                          : fmt::format("_dynamic_{}", key.text()));
    if (key.is_string()) {
      // Clearing loses nothing but time, as the same key gives the same field name again. It comes
      // before the new key is added, so that one is kept.
      if (++keys_added_ % kMaxKnownKeys == 0) known.clear();
      known.raw_set(key, field);
    }
    return field;
  }

  script::Pinned gf_;
  script::Pinned own_fields_;  // key to field
  // Each hook captures its own copy of this object and so counts for itself.
  mutable std::size_t keys_added_ = 0;
  script::Pinned root_key_;
  script::Pinned table_key_;
  script::Pinned deleted_key_;
  script::Pinned cache_key_;
};

void delete_field(Value data, Value key) {
  if (!counts_as_table(data) || key.is_nil()) return;
  data.set(key, nil);
  // Marked here as well, because a key the table holds directly, such as `name`, is removed
  // without running the write hook.
  if (data.is_table()) mark_deleted(data.as<Table>(), key);
}

}  // namespace

// Does not register the instance; that is left to the caller. For a static row's record, root and
// id are equal; for one made at run time, the id is its own and the root names the row it reads
// from.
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
  const Behaviour behaviour(gf.table());
  const script::Library hooks = internals(state, "new_meta");
  hooks.define("__index", [=](State in, Table instance, Value key) {
    return behaviour.read(in, instance, key);
  });
  hooks.define("__newindex", [=](Table instance, Value key, Value value) {
    behaviour.write(instance, key, value);
  });
  internals(state, "new_meta").define("from_static", [=](Table instance, Value key, Value value) {
    return behaviour.from_static(instance, key, value);
  });
  state.store(kBehaviour, hooks.table());

  gf.table().set("new_meta", hooks.table());
  gf.table().set("needcopy_table", state.table());
  gf.define("DeleteDataAttr", delete_field);
}

}  // namespace gf::core
