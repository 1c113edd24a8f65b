/*
 * Builds new script lists out of native texts or out of a table's keys. Sorting by text works on
 * top of the plain key list, which keeps each key's own type.
 */
#include "core/util/lists.h"

#include <algorithm>

namespace gf::core {

using script::Integer;
using script::Table;

Table list_of(script::State state, const std::vector<std::string_view>& texts) {
  const Table list = state.table(static_cast<int>(texts.size()));
  for (const std::string_view text : texts) list.append(text);
  return list;
}

Table keys_of(Table table) {
  const Table keys = table.state().table();
  const script::Scope scope(table.state());
  Integer count = 0;
  for (auto [key, value] : table.pairs()) keys.raw_set(++count, key);
  return keys;
}

Table keys_by_text(Table table) {
  const Table sorted = table.state().table();
  const script::Scope scope(table.state());
  const Table keys = keys_of(table);

  // Pairs compare by text, then by position, so the number 1 and the text "1" stay in the order of
  // `keys`. Texts compare byte by byte: "10" comes before "2".
  std::vector<std::pair<std::string, std::size_t>> order;
  for (const script::Value key : keys.elements()) order.emplace_back(key.text(), order.size() + 1);
  std::ranges::sort(order);
  for (const auto& [text, position] : order) {
    const script::Scope step(table.state());
    sorted.append(keys.raw(position));
  }
  return sorted;
}

}  // namespace gf::core
