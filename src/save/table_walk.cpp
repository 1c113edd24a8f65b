#include "save/table_walk.h"

#include <unordered_set>

namespace gf::save {

void walk_tables(script::Table start, const FieldVisitor& visit) {
  const script::Scope scope(start.state());
  const script::Table queue = start.state().list(start);
  std::unordered_set<const void*> queued{start.identity()};
  for (const script::Value next : queue.elements()) {
    const auto holder = next.as<script::Table>();
    for (auto [key, value] : holder.pairs()) {
      if (value.is_table() && visit(holder, key, value.as<script::Table>()) &&
          queued.insert(value.identity()).second) {
        queue.raw_set(queued.size(), value);
      }
    }
  }
}

}  // namespace gf::save
