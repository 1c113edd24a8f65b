/*
 * Prints a value to the console as indented text. `entry` writes one key with its value and hands
 * a table to `entries`, which calls `entry` for its keys one level deeper. They share the set of
 * tables already met and the list of lines, which is printed once the walk is over.
 */
#include "profile/dump.h"

#include <algorithm>
#include <vector>

#include "core/log/dumps.h"

namespace gf::profile {
namespace {

using script::Table;
using script::Value;

constexpr double kDefaultNesting = 3;

// Finite numbers and booleans stand bare, strings and tables in single quotes. Positive infinity
// is quoted too, and a backslash in a string is doubled.
std::string value_text(Value value) {
  const script::Scope scope(value.state());
  const bool is_infinite = value.try_as<double>() == std::numeric_limits<double>::infinity();
  if (value.is_boolean() || (value.is_number() && !is_infinite)) return std::string(value.text());

  std::string text = "'";
  for (const char character : value.text()) {
    text.append(character == '\\' && value.is_string() ? 2 : 1, character);
  }
  return text + "'";
}

struct Dump {
  double nesting;
  Table seen;
  std::vector<std::string> lines;

  void entry(Value key, Value value, std::size_t depth, std::size_t key_width) {
    const std::string indent(depth - 1, ' ');
    const std::string name = value_text(key);
    // The root comes with a width of 0. Sizes are unsigned, so a plain difference would wrap to a
    // huge count.
    const std::string padding(std::max(key_width, name.size()) - name.size(), ' ');
    if (!value.is_table()) return add(indent + name + padding + " : " + value_text(value) + ",");
    if (seen.raw(value)) return add(indent + name + padding + " : '*REF*',");

    // Marked before its entries are walked, so a table that contains itself is met again as *REF*.
    seen.raw_set(value, true);
    // With a nesting of 3, tables at depths 1 to 3 are opened and one at depth 4 is cut off.
    if (static_cast<double>(depth) > nesting) return add(indent + name + " : '*MAX NESTING*',");
    add(indent + name + " : {");
    entries(value.as<Table>(), depth + 1);
    add(indent + "},");
  }

  void entries(Table table, std::size_t depth) {
    const script::Nesting level(table.state(), "the table");
    const Table keys = core::keys_with_numbers_in_order(table);
    // The widest key sets the column of the colons: next to 'long', 6 characters with its quotes,
    // 'a' gets 3 spaces.
    std::size_t width = 0;
    for (const Value key : keys.elements()) width = std::max(width, value_text(key).size());
    for (const Value key : keys.elements()) entry(key, table.raw(key), depth, width);
  }

  void add(std::string line) { lines.push_back(std::move(line)); }
};

}  // namespace

void dump(script::State state, Value value, Value description, Value nesting) {
  state.print("dumpToJson to begin...");
  Dump walk{nesting.try_as<double>().value_or(kDefaultNesting), state.table(), {"{"}};
  // The depth starts at 1 because the indent is one less than it.
  walk.entry(description ? description : state.value("<var>"), value, 1, 0);
  walk.lines.insert(walk.lines.end(), {"}", "", ""});
  for (const std::string& line : walk.lines) {
    const script::Scope scope(state);
    state.print(line);
  }
}

}  // namespace gf::profile
