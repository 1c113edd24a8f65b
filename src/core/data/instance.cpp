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

void mark_deleted(Table data, Value key) {
  data.subtable("delete_key").raw_set(key, true);
}

// The hooks of GF.new_meta. Every read of a record's field comes through here, so what they need is
// kept at hand.
class Behaviour {
 public:
  explicit Behaviour(Table gf) : gf_(gf), own_fields_(gf.state().table()) {}

  Results read(State state, Table instance, Value key) const {
    const Value field = own_field(key);
    if (!field) return state.results(nil);
    if (const Value own = instance.raw(field); !own.is_nil()) return state.results(own);

    const auto name = key.try_as<std::string_view>();
    const auto root = name == "root" ? std::nullopt : to_record_id(instance["root"]);
    if (!root) return state.results(nil);
    if (name == "dbname") return state.results(table_name_of(state, root->type()));
    if (const Value deleted = instance.raw("delete_key"); deleted && deleted[key]) {
      return state.results(nil);
    }

    const auto row = table_of(instance).row(*root).try_as<Table>();
    if (!row) return state.results(nil);
    if (const Value held = row->raw(key); !held.is_nil()) {
      return state.results(from_static(instance, key, held));
    }
    const Value resolve = hook_of(*row, "__index");
    if (!resolve) return state.results(from_static(instance, key, (*row)[key]));
    return state.then("new_meta.from_static", instance, key).call(resolve, *row, key);
  }

  // What the instance answers for a key whose value in the static row is `value`.
  Value from_static(Table instance, Value key, Value value) const {
    if (!value.is_table()) return value;
    const Value copied = table_of(instance).copied_fields();
    if (!copied || !copied[key]) return value;

    const Table copy = instance.state().table();
    copy_sharing_records(value.as<Table>(), copy);
    instance.raw_set(own_field(key), copy);
    return copy;
  }

  void write(Table instance, Value key, Value value) const {
    const Value field = own_field(key);
    if (!field)
      script::fail("a record's key must be a string or a number, got {}", key.type_name());
    instance.raw_set(field, value);
    if (value.is_nil()) mark_deleted(instance, key);
  }

 private:
  DataTable table_of(Table instance) const {
    return {instance["dbname"], gf_.get(instance.state()).as<Table>()};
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
    if (key.is_string()) known.raw_set(key, field);
    return field;
  }

  script::Ref gf_;
  script::Ref own_fields_;  // key to field
};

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
  const auto behaviour = std::make_shared<const Behaviour>(gf.table());
  const script::Library hooks = internals(state, "new_meta");
  hooks.define("__index", [=](State in, Table instance, Value key) {
    return behaviour->read(in, instance, key);
  });
  hooks.define("__newindex", [=](Table instance, Value key, Value value) {
    behaviour->write(instance, key, value);
  });
  internals(state, "new_meta").define("from_static", [=](Table instance, Value key, Value value) {
    return behaviour->from_static(instance, key, value);
  });
  state.store(kBehaviour, hooks.table());

  gf.table().set("new_meta", hooks.table());
  gf.table().set("needcopy_table", state.table());
  gf.define("DeleteDataAttr", delete_field);
}

}  // namespace gf::core
