#include "core/scheduler/queue.h"

#include <algorithm>

namespace gf::core {

using script::Integer;
using script::Table;

Integer Queue::held_back() const {
  return std::max(context_[fields_.lock_position].try_as<int>().value_or(0), 0);
}

Integer Queue::front() const {
  return held_back() + 1;
}

Table Queue::take(Integer position) const {
  const script::Value entry = list_.raw(position);
  list_.remove(position);
  if (const Integer held = held_back(); position <= held) {
    context_.set(fields_.lock_position, held - 1);
  }
  return entry.as<Table>();
}

void Queue::remove_all(Table entry) const {
  for (Integer at = list_.find(entry); at != 0; at = list_.find(entry, at)) take(at);
}

void Queue::clear() const {
  context_.set(fields_.list, context_.state().table());
  if (held_back() > 0) context_.set(fields_.lock_position, 0);
}

}  // namespace gf::core
