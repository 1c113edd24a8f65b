#include "save/table_walk.h"

#include "persist/identity_map.h"

namespace gf::save {

void walk_tables(script::Table start, const FieldVisitor& visit) {
  const script::Scope scope(start.state());
  const script::Table queue = start.state().list(start);
  persist::IdentityMap queued;
  queued.add(start.identity());
  for (const script::Value next : queue.elements()) {
    const auto holder = next.as<script::Table>();
    for (auto [key, value] : holder.pairs()) {
      if (!value.is_table() || !visit(holder, key, value.as<script::Table>())) continue;
      if (queued.find(value.identity())) continue;
      queued.add(value.identity());
      queue.raw_set(queued.size(), value);
    }
  }
}

}  // namespace gf::save
