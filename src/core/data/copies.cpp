/*
 * Copies nested script tables for functions of GF. One walk gives a table met twice a single copy
 * and decides for an inner record whether to copy or share it; the other treats records as plain
 * tables. Both hand a `seen` table down the recursion, which maps a source to its copy in the
 * first walk and to plain true in the second.
 */
#include "core/data/copies.h"

#include "core/data/new_records.h"
#include "core/framework.h"
#include "core/util/lists.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

// A target's own `name` is read before the walk overwrites it, and put back after. Without a
// target, the copy of a loadable table's record is registered as soon as it has its new id, or the
// next search would find that id free again.
Table copy_record(Table source, std::optional<Table> seen, std::optional<Table> target) {
  const State state = source.state();
  const Table copy = target ? *target : state.table();
  const Value own_id = copy["name"];
  copy_sharing_records(source, copy, seen);
  if (!own_id.is_nil()) copy.set("name", own_id);

  const DataTable table(table_name_of(source));
  if (table.index() && !target) {
    const RecordId id = take_dynamic_id(table);
    copy.set("name", id.bits);
    table.instances().raw_set(id.bits, copy);
  }
  return copy;
}

// What a copy holds in place of an inner table of its source.
Value inner_copy(Table inner, Table seen) {
  const State state = inner.state();
  if (const Value known = seen.raw(inner)) return known;

  // A record whose id equals its root stays shared. Others are copied only if GF.ObjectCouldCopy
  // agrees, and the one defined below refuses.
  if (const Value id = inner["name"]; id.is_number() && id != 0) {
    const bool copied = id != inner["root"] && framework(state)["ObjectCouldCopy"](inner["dbname"]);
    return copied ? copy_record(inner, seen, std::nullopt) : inner;
  }
  const Table copy = state.table();
  copy_sharing_records(inner, copy, seen);
  return copy;
}

// GF.deepcopy: records are copied like any table, and a table met again is shared with the source.
void copy_everything(Table source, Table copy, std::optional<Table> given) {
  const State state = source.state();
  const Table seen = given ? *given : state.table();
  if (seen.raw(source)) return;
  const script::Nesting nesting(state, "the table");
  seen.raw_set(source, true);
  copy.set_metatable(source.metatable());

  const auto copy_field = [&](Value key) {
    const Value value = source.raw(key);
    if (!value.is_table() || seen.raw(value)) return copy.raw_set(key, value);
    const Table inner = state.table();
    copy.raw_set(key, inner);
    copy_everything(value.as<Table>(), inner, seen);
  };
  // A table held under `type` and another key gets its copy here. The loop must skip `type`, or it
  // would find the table seen and put the source's own back.
  if (!source.raw("type").is_nil()) copy_field(state.value("type"));
  for (const Value key : keys_by_text(source).elements()) {
    if (key != "type") copy_field(key);
  }
}

}  // namespace

void copy_sharing_records(Table source, Table copy, std::optional<Table> given) {
  const State state = source.state();
  const script::Nesting nesting(state, "the table");
  const Table seen = given ? *given : state.table();
  seen.raw_set(source, copy);
  copy.set_metatable(source.metatable());

  for (const Value key : keys_by_text(source).elements()) {
    const Value value = source.raw(key);
    const bool is_kept = !value.is_table() || key == "class";
    // Raw, as the metatable is already on: an instance's hook would store `_dynamic_hp` as
    // `_dynamic__dynamic_hp`.
    copy.raw_set(key, is_kept ? value : inner_copy(value.as<Table>(), seen));
  }
}

void define_copies(const script::Library& gf) {
  gf.define("CopyInst", copy_record);
  gf.define("deepCopyInst", copy_sharing_records);
  gf.define("deepcopy", copy_everything);
  gf.define("ObjectCouldCopy", [] { return false; });
}

}  // namespace gf::core
