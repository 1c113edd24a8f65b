#pragma once

#include <optional>

#include "script/script.h"

namespace gf::core {

// One of an event context's three queues: a list, and a lock position up to which its entries are
// held back. The position follows the entries, so nothing queued after a lock is ever held back.
//
// While nothing is held back, taking the first entry and removing one only leave a note beside the
// list (core/scheduler/pending_removals.h); a lock settles the list first, so positions are real.
class Queue {
 public:
  static constexpr script::Integer kUnlocked = -1;

  struct Fields {
    const char* list;
    const char* lock_position;
  };

  Queue(script::Table context, Fields fields)
      : context_(context), fields_(fields), list_(context[fields.list].as<script::Table>()) {}

  script::Table list() const { return list_; }

  // The position of the first entry that is neither held back nor taken.
  script::Integer front() const;
  bool has_ready() const { return !list_.raw(front()).is_nil(); }

  script::Table take(script::Integer position) const;
  // The first entry that is ready, out of the queue.
  std::optional<script::Table> take_first() const;
  // One occurrence of the entry goes.
  void remove(script::Table entry) const;
  // Puts a new list in this one's place, so this object is then of no more use.
  void clear() const;

  void lock() const;
  void unlock() const { context_.set(fields_.lock_position, kUnlocked); }

 private:
  script::Integer held_back() const;

  script::Table context_;
  Fields fields_;
  script::Table list_;
};

}  // namespace gf::core
