/*
 * Serves entries from the first one that is not held back: with a lock position of 0 or less,
 * removals go through the notes beside the list, and above 0 they shift the list at once and the
 * position follows.
 */
#include "core/scheduler/queue.h"

#include <algorithm>

#include "core/scheduler/pending_removals.h"

namespace gf::core {

using script::Integer;
using script::Table;

// An unset position and kUnlocked both come out as 0.
Integer Queue::held_back() const {
  return std::max(context_[fields_.lock_position].try_as<int>().value_or(0), 0);
}

Integer Queue::front() const {
  const Integer held = held_back();
  return held + 1 + (held == 0 ? pending::taken(list_) : 0);
}

std::optional<Table> Queue::take_first() const {
  const Integer held = held_back();
  const script::Value entry =
      held == 0 ? pending::take_front(context_, list_) : list_.raw(held + 1);
  if (entry.is_nil()) return std::nullopt;
  if (held > 0) list_.remove(held + 1);
  return entry.as<Table>();
}

Table Queue::take(Integer position) const {
  const Integer held = held_back();
  const script::Value entry = list_.raw(position);
  if (held == 0 && position == front()) {
    static_cast<void>(pending::take_front(context_, list_));
    return entry.as<Table>();
  }
  // Elsewhere the caller has settled the list; while anything is held back, no note is made.
  list_.remove(position);
  // An entry from the held part leaves one fewer held: taking position 2 while 3 are held sets the
  // position to 2.
  if (position <= held) context_.set(fields_.lock_position, held - 1);
  return entry.as<Table>();
}

void Queue::remove(Table entry) const {
  const Integer held = held_back();
  if (held == 0) return pending::drop(context_, list_, entry);
  if (const Integer at = list_.find(entry); at != 0) take(at);
}

void Queue::clear() const {
  context_.set(fields_.list, context_.state().table());
  // A position left from the old list would hold back entries queued in the new one.
  if (held_back() > 0) context_.set(fields_.lock_position, 0);
}

void Queue::lock() const {
  pending::settle(list_);
  // On an empty list this stores 0, which holds nothing back.
  context_.set(fields_.lock_position, list_.size());
}

}  // namespace gf::core
