#pragma once

#include "script/script.h"

namespace gf::core {

// One of an event context's three queues: a list, and a lock position up to which its entries are
// held back. The position follows the entries, so nothing queued after a lock is ever held back.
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

  // The position of the first entry that is not held back.
  script::Integer front() const;
  bool has_ready() const { return list_.size() >= front(); }

  script::Table take(script::Integer position) const;
  void remove_all(script::Table entry) const;
  // Puts a new list in this one's place, so this object is then of no more use.
  void clear() const;

  void lock() const { context_.set(fields_.lock_position, list_.size()); }
  void unlock() const { context_.set(fields_.lock_position, kUnlocked); }

 private:
  script::Integer held_back() const;

  script::Table context_;
  Fields fields_;
  script::Table list_;
};

}  // namespace gf::core
