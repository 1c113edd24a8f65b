// An event context: the waits and queues of one set of coroutines.
//
// All of its state is in one plain table, which games read and the older save layout stores whole.
// This class is a handle to that table.
//
// Every resume removes all the waits of the resumed coroutine. So that this does not walk the waits
// of every other, an index beside the context lists what each coroutine has in its lists. The index
// is no part of the table: it is rebuilt from it when a context is first seen, as after a load.
// The removals themselves wait beside the lists until they are read (pending_removals.h): what
// reads the lists for a game, or hands them to one, calls settle() first.
#pragma once

#include <optional>
#include <string_view>

#include "core/scheduler/queue.h"
#include "script/script.h"

namespace gf::core {

class Context {
 public:
  explicit Context(script::Table table) : table_(table) {}
  static Context create(script::State state);

  script::Table table() const { return table_; }
  script::State state() const { return table_.state(); }

  Queue events() const { return {table_, {"event", "lock_event_queue_idx"}}; }
  Queue starts() const { return {table_, {"pending_start", "lock_pending_start_idx"}}; }
  Queue resumes() const { return {table_, {"pending_running", "lock_pending_running_idx"}}; }

  script::Table waits() const { return field("wait"); }  // event name to list of cases
  script::Table exclusive_cases() const { return field("mono_wait"); }
  script::Table program_names() const { return field("name"); }  // coroutine to name
  script::Table listeners() const { return field("callback"); }  // event name to list
  script::Table pool() const { return field("co_pool"); }
  bool in_exclusive_phase() const;

  void add_wait(script::Table wait_case) const;
  // Answers the program record.
  script::Table start_program(script::Value name, script::Function body, script::Value arguments,
                              script::Value on_exit) const;

  // `target` is a case or a program record, which stands for its coroutine, or a program name.
  void remove_waits(script::Value target) const;

  // The first entry that is ready, out of the queue and the index.
  std::optional<script::Table> take_next(const Queue& queue) const;
  // Puts the cases that matched an event in the resume queue, in their order.
  void queue_matches(script::Table matches, script::Value main_thread) const;
  // Makes the removals that wait beside the context's lists.
  void settle() const;

  // A case that nothing sees any more, to be made into another; or an empty table that was one.
  void keep_spare_case(script::Table wait_case) const;
  std::optional<script::Table> take_spare_case() const;
  // Takes a coroutine that is never to be resumed again out of every context.
  static void forget_everywhere(script::Coroutine coroutine);

  // A coroutine that works for the context without a program name, such as a listener's that runs
  // apart from the code that triggered its event. Where the context's programs are kept (asleep in
  // wait_time, in a save) or dropped (with a game that a load replaces), so is it.
  void adopt(script::Value coroutine) const;
  // One of the context's programs, or adopted by it.
  bool owns(script::Value coroutine) const;
  // Whether it is adopted and has no program name.
  bool has_adopted(script::Value coroutine) const;
  // A removed program is no longer the context's, whatever ran in its coroutine before.
  void disown(script::Value coroutine) const;
  // Adopts the coroutines without a name that wait in the context, as a restored one's do.
  void adopt_waiting_coroutines() const;
  // Has a case, a queued start or a match in the context.
  bool is_waiting(script::Value coroutine) const;

  // A new list of the coroutine's cases that are not exclusive.
  script::Table cases_of(script::Value coroutine) const;
  // Any one coroutine with that program name, or nil.
  script::Value coroutine_named(script::Value name) const;

  bool is_locked() const;
  void lock() const;
  void unlock() const;

  void rebuild_index() const;

 private:
  script::Table field(const char* name) const { return table_[name].as<script::Table>(); }

  script::Table index() const;
  void remove_coroutine(script::Value coroutine) const;
  void remove_exclusive_cases(script::Value coroutine, bool ends_phase) const;
  void remove_indexed(script::Value coroutine) const;

  script::Table table_;
};

// Removes the entries of a list for which `matches` holds, walking from its end.
template <typename Predicate>
void remove_entries(script::Table list, Predicate matches) {
  for (script::Integer i = list.size(); i > 0; --i) {
    const script::Scope scope(list.state());
    if (matches(list.raw(i))) list.remove(i);
  }
}

}  // namespace gf::core
