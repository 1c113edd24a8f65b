// The four ways to write a value out for a developer. All show a table's own entries, so none of
// them resolves a lazy reference.
#pragma once

#include <functional>
#include <string>

#include "script/script.h"

namespace gf::core {

using LineSink = std::function<void(const std::string& line)>;

// GF.show_table: "[key] => value", sorted.
void dump_sorted(script::Value value, bool hide_records, const LineSink& write);

// GF.tabPrint: "key = value,", in the table's own order.
void dump_indented(script::Value value, std::size_t indent, const LineSink& write);

// GF.dump_print: "key = value" with the signs aligned, sorted, and `max_depth` tables deep.
void dump_aligned(script::Value value, script::Value label, double max_depth,
                  const LineSink& write);

// GF.table2String. `written` is the set of the tables written so far.
std::string table_text(script::Table table, script::Table written);

// The keys in the order of the aligned dumps: numbers by value, anything else by its text.
script::Table keys_with_numbers_in_order(script::Table table);

}  // namespace gf::core
