/*
 * Turns a script value into text in four layouts: sorted, indented in table order, aligned with
 * numeric keys by value, and one compact string. The first three hand finished lines to a sink, so
 * the caller decides where they go, while the last returns its text. Each walk recurses into
 * nested tables and carries a set of those already met, without which a cycle would never end. The
 * sorted and aligned walks get their keys from a list made beforehand.
 */
#include "core/log/dumps.h"

#include <algorithm>
#include <set>

#include "core/framework.h"
#include "core/util/lists.h"

namespace gf::core {
namespace {

using script::Integer;
using script::Table;
using script::Value;

// A record's link back to its owner, which would drag the whole game into the dump.
constexpr std::string_view kOwnerKey = "拥有者";

std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

std::string quoted(Value value) {
  const script::Scope scope(value.state());
  return value.is_string() ? fmt::format("\"{}\"", value.text()) : std::string(value.text());
}

// An engine object counts as a table, but has no entries to show.
Table entries_of(Value value) {
  return value.is_table() ? value.as<Table>() : value.state().table();
}

// Tables are remembered by their text, not by identity, so a table whose text was seen before is
// written as "*" and that text. The set lasts for the whole dump: a table shared by two branches
// is opened in the first one only.
struct SortedDump {
  bool hide_records;
  const LineSink& write;
  std::set<std::string, std::less<>> dumped;

  void body(Value value, const std::string& indent) {
    const script::Nesting nesting(value.state(), "the table");
    dumped.emplace(value.text());
    const Table entries = entries_of(value);
    // This also serves a plain value at the top of the dump, which gets a single line. With
    // hide_records, a table that has its own "root" entry is cut down to its text here.
    if (!counts_as_table(value) || (hide_records && entries.raw("root"))) {
      return write(fmt::format("{}{}", indent, value.text()));
    }
    // The key false is shown as the empty text, and so comes first.
    if (const Value first = entries.raw(false); !first.is_nil()) entry("", first, indent);
    for (const Value key : keys_by_text(entries).elements()) {
      if (key && key != kOwnerKey) entry(key.text(), entries.raw(key), indent);
    }
  }

  void entry(std::string_view key, Value value, const std::string& indent) {
    const std::string head = fmt::format("{}[{}] => ", indent, key);
    if (!counts_as_table(value)) return write(head + (value.is_false() ? "\"\"" : quoted(value)));

    const std::string text(value.text());
    if (dumped.contains(text)) return write(head + "*" + text);
    write(head + text + " {");
    // The indent follows the length of the key. For the key "ab" the head "[ab] => " is 8 columns
    // wide, so the closing brace goes 8 columns in, under the start of the value, and the entries
    // 10. Lengths are in bytes, so a key outside ASCII indents further than it looks.
    body(value, indent + blanks(key.size() + 8));
    write(indent + blanks(key.size() + 6) + "}");
  }
};

void indented_entries(Table table, std::size_t indent, Table printed, const LineSink& write) {
  const script::Nesting nesting(table.state(), "the table");
  const std::string prefix = blanks(indent);
  for (auto [key, value] : table.pairs()) {
    const std::string_view name = key.text();
    if (key.is_table() || name == "class") continue;
    if (!value.is_table()) {
      write(fmt::format("{}{} = {},", prefix, name, value.text()));
    } else if (!printed.raw(value) && name.find("m_p") == std::string_view::npos) {
      // Marked before the descent, so that a link back to this table from inside it is skipped. A
      // table met again leaves no line at all, and neither does one whose key contains "m_p".
      printed.raw_set(value, true);
      write(fmt::format("{}{} = ", prefix, name));
      write(prefix + "{");
      indented_entries(value.as<Table>(), indent + 4, printed, write);
      write(prefix + "},");
    }
  }
}

// Unlike the sorted dump, this one remembers the tables themselves, so two tables with equal text
// stay distinct.
struct AlignedDump {
  double max_depth;
  const LineSink& write;
  Table dumped;

  void entry(Value label, Value value, const std::string& indent, int depth, std::size_t width) {
    const std::string name = quoted(label);
    // The sizes are unsigned, so taking the larger one first keeps the difference from wrapping.
    // The outermost label comes with width 0 and gets no padding.
    const std::string padding = blanks(std::max(width, name.size()) - name.size());
    if (!counts_as_table(value)) return write(indent + name + padding + " = " + quoted(value));
    if (dumped.raw(value))
      return write(fmt::format("{}{}{} = *REF*", indent, label.text(), padding));

    dumped.raw_set(value, true);
    // The outermost table has depth 1, so with max_depth 3 the tables at depths 1 to 3 are opened
    // and one at depth 4 is cut off.
    if (depth > max_depth) return write(fmt::format("{}{} = *MAX NESTING*", indent, label.text()));
    write(indent + name + " = {");
    body(entries_of(value), indent + blanks(4), depth + 1);
    write(indent + "}");
  }

  void body(Table table, const std::string& indent, int depth) {
    const script::Nesting nesting(table.state(), "the table");
    const Table keys = keys_with_numbers_in_order(table);
    std::size_t width = 0;
    for (const Value key : keys.elements()) width = std::max(width, quoted(key).size());
    for (const Value key : keys.elements()) entry(key, table.raw(key), indent, depth, width);
  }
};

}  // namespace

// Comparing numbers by value and all else by text is no consistent order. So the keys are sorted by
// text, and then the numbers among themselves, in the places that numbers have.
Table keys_with_numbers_in_order(Table table) {
  const Table keys = keys_by_text(table);
  std::vector<Integer> places;
  std::vector<std::pair<double, Integer>> numbers;
  Integer place = 0;
  for (const Value key : keys.elements()) {
    ++place;
    if (!key.is_number()) continue;
    places.push_back(place);
    numbers.emplace_back(key.as<double>(), place);
  }
  std::ranges::sort(numbers);

  // A second list is filled because `keys` is still read by place while the numbers are moved;
  // overwriting it would lose keys.
  const Table ordered = table.state().table();
  for (const Value key : keys.elements()) ordered.append(key);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const script::Scope scope(table.state());
    ordered.raw_set(places[i], keys.raw(numbers[i].second));
  }
  return ordered;
}

void dump_sorted(Value value, bool hide_records, const LineSink& write) {
  const bool is_table = counts_as_table(value);
  if (is_table) write(fmt::format("{} {{", value.text()));
  SortedDump{hide_records, write}.body(value, blanks(2));
  if (is_table) write("}");
  write("");
}

void dump_indented(Value value, std::size_t indent, const LineSink& write) {
  // Only an outermost dump is framed by blank lines; a caller that passes an indent is continuing
  // output of its own.
  if (indent == 0) write("");
  if (const auto table = value.try_as<Table>()) {
    indented_entries(*table, indent, value.state().table(), write);
  } else {
    write(fmt::format("{}{},", blanks(indent), value.text()));
  }
  if (indent == 0) write("");
}

void dump_aligned(Value value, Value label, double max_depth, const LineSink& write) {
  AlignedDump{max_depth, write, value.state().table()}.entry(label, value, "- ", 1, 0);
}

// A table already in `written` becomes "ot", whether it is an ancestor or was finished earlier. An
// entry x = "y" is written as x='y' with a comma and a line break, and the two line breaks after a
// nested table's brace come before its comma.
std::string table_text(Table table, Table written) {
  if (written[table]) return "ot";
  const script::Nesting nesting(table.state(), "the table");
  written.set(table, true);

  std::string text = "{";
  for (auto [key, value] : table.pairs()) {
    const bool is_numeric = static_cast<bool>(table.state().to_number(key));
    text += is_numeric ? fmt::format("[{}]=", key.text()) : fmt::format("{}=", key.text());
    if (value.is_table()) {
      text += table_text(value.as<Table>(), written);
    } else {
      text += value.is_string() ? fmt::format("'{}'", value.text()) : value.text();
    }
    text += ",\n";
  }
  return text + "}\n\n";
}

}  // namespace gf::core
