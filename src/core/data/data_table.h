// Data tables: script modules {type name, rows}, and what GF caches of them.
//
//   cache[table][id]           the static row
//   cacheInst[table]           the records, in row order, then the extension instances
//   newinst_cache[table][id]   every instance handed out
//   extinst[table]             the extension instances
//
// A load or clearDynamic replaces these tables, so they are read from GF at every call.
#pragma once

#include <optional>

#include "core/data/record_id.h"
#include "script/script.h"

namespace gf::core {

// A number, rounded down; empty for anything else.
inline std::optional<RecordId> to_record_id(script::Value value) {
  if (const auto whole = value.try_as<script::Integer>()) return RecordId{*whole};
  if (!value.is_number()) return std::nullopt;
  const auto rounded =
      value.state().value(std::floor(value.as<double>())).try_as<script::Integer>();
  return rounded ? std::optional(RecordId{*rounded}) : std::nullopt;
}

// The name of the data table that has this type id; nil when none has.
script::Value table_name_of(script::State state, std::int64_t type);

// The name of the data table of a record's `root`; nil when there is none.
script::Value table_name_of(script::Value record);

// The row of `o_typedef` for a type name; nil when there is none, or no such table.
script::Value type_definition(script::Value type_name);

// The elements of a data table's module.
inline constexpr int kTypeNameElement = 1;
inline constexpr int kRowsElement = 2;

// A data table by its name. A nil name is a table that does not load.
class DataTable {
 public:
  explicit DataTable(script::Value name);

  script::Value name() const { return name_; }

  // The module's value; nil when that is no table. Raises when there is no such module.
  script::Value load() const;
  script::Value type_name() const;

  // Fills the caches, once. Answers whether the table loads.
  bool index() const;
  // Lists the records of the rows anew, after the table's instances have been replaced.
  void index_again() const;

  // The set of the fields of which every instance gets a copy of its own; nil when the table names
  // no type. The table must have been indexed.
  script::Value copied_fields() const;

  // These answer nil for what the table does not have.
  script::Value row_at(script::Integer number) const;
  script::Value row_with_id(RecordId id) const;
  script::Value row(RecordId id_or_number) const;
  script::Value record_at(script::Integer number) const;
  script::Value record_with_id(RecordId id) const;
  script::Value registered(RecordId id) const;

  // This table's entry in one of GF's caches, which is made when it is missing.
  script::Table entry(const char* cache) const;
  script::Table instances() const { return entry("newinst_cache"); }

 private:
  script::Value definition() const;
  script::Value record_of(script::Value row) const;
  void index_rows(script::Value rows) const;

  script::Value name_;
  script::Table gf_;
};

}  // namespace gf::core
