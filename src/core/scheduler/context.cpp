/*
 * Keeps the waits, queued starts and matched cases of a set of coroutines in one table, and finds
 * those of a single coroutine without walking the lists. Adding an entry writes an index pair as
 * well as the list, and taking or removing one uses that pair to clear both. Ordinary waits are
 * removed only by a note in pending_removals, so the index can be ahead of the lists until
 * settle() runs. Exclusive cases and `mono_run` are not indexed and are searched directly.
 * Adoption by a context is recorded beside the tables too, in a map shared by the contexts of a
 * script state.
 */
#include "core/scheduler/context.h"

#include "core/scheduler/pending_removals.h"
#include "core/scheduler/pool.h"

namespace gf::core {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

// Context to index. An index maps a coroutine to a flat list of pairs: an entry, then the list that
// the entry was put in, one pair for each time. Both maps have weak keys.
constexpr script::RegistryKey kIndexes{"indexes of the event contexts"};
// Coroutine to the context that adopted it; weak in keys. A coroutine keeps its entry when it goes
// back to its pool, which is the context's own: it is adopted again, or named, when it is used
// again.
constexpr script::RegistryKey kAdopted{"coroutines that work for a context without a name"};

// Storing nil under a key that a table does not hold adds a dead node to it, and a map that many
// coroutines pass through would fill with them and slow down every lookup.
void forget_key(Table map, Value key) {
  if (map.raw(key)) map.raw_set(key, script::nil);
}

Table all_indexes(State state) {
  return state.stored_table(kIndexes, "k");
}

// Appends a pair behind those the coroutine has: with one pair stored, the size is 2, so the entry
// goes to 3 and its list to 4. An entry without a coroutine is left out, so removal by coroutine
// does not find it.
void add_to_index(Table index, Value entry, Table home) {
  const Value coroutine = entry["co"];
  if (!coroutine) return;
  const Table entries = index.subtable(coroutine);
  const Integer size = entries.size();
  entries.raw_set(size + 1, entry);
  entries.raw_set(size + 2, home);
}

// Removes one pair at most. Entry and list must both match, because a matched case can be in its
// wait list and in the resume queue at once, and the other pair has to stay.
void remove_from_index(Table index, Table entry, Table home) {
  const auto entries = index.raw(entry["co"]).try_as<Table>();
  if (!entries) return;
  for (Integer i = 1, size = entries->size(); i < size; i += 2) {
    const script::Scope scope(entries->state());
    if (entries->raw(i) == entry && entries->raw(i + 1) == home) {
      // The higher position goes first, since removing position i would shift the list under it.
      entries->remove(i + 1);
      entries->remove(i);
      return;
    }
  }
}

template <typename Visit>
void for_each_indexed(Table entries, Value coroutine, Visit visit) {
  for (Integer i = 1, size = entries.size(); i < size; i += 2) {
    const script::Scope scope(entries.state());
    const auto entry = entries.raw(i).as<Table>();
    // A table that a game has since registered for another coroutine is now that one's case.
    if (entry["co"] == coroutine) visit(entry, entries.raw(i + 1).as<Table>());
  }
}

}  // namespace

Context Context::create(State state) {
  const Context context(state.table());
  const Table table = context.table();
  for (const char* name : {"event", "wait", "name", "callback", "co_pool", "mono_wait",
                           "pending_start", "pending_running", "uncase"}) {
    table.set(name, state.table());
  }
  context.program_names().set_metatable(weak_metatable(state));
  context.pool().set_metatable(weak_metatable(state));
  context.unlock();
  return context;
}

bool Context::in_exclusive_phase() const {
  const auto cases = table_["mono_wait"].try_as<Table>();
  return cases && cases->size() > 0;
}

// The index is built on first use. rebuild_index() stores it under the context's table, so the
// second call finds it and the recursion ends there.
Table Context::index() const {
  if (const auto known = all_indexes(state()).raw(table_).try_as<Table>()) return *known;
  rebuild_index();
  return index();
}

// Covers the three kinds of list that hold indexed entries: waits, starts and resumes. Code that
// puts entries in another list has to add it here, or they are lost to the index at the next
// rebuild.
void Context::rebuild_index() const {
  const Table index = state().weak_table("k");
  const auto add_list = [&](Table list) {
    for (const Value entry : list.elements()) add_to_index(index, entry, list);
  };
  for (auto [name, cases] : waits().pairs()) add_list(cases.as<Table>());
  add_list(starts().list());
  add_list(resumes().list());
  all_indexes(state()).raw_set(table_, index);
}

void Context::add_wait(Table wait_case) const {
  // Fetched before the case is appended. A rebuild reads the lists, so one that ran after the
  // append would index the case, and add_to_index() would then add it a second time.
  const Table entries = index();
  if (wait_case["mono"]) return exclusive_cases().append(wait_case);
  const Table cases = waits().subtable(wait_case[1]);
  add_to_index(entries, wait_case, cases);
  pending::append(cases, wait_case);
}

Table Context::start_program(Value name, script::Function body, Value arguments,
                             Value on_exit) const {
  const script::Coroutine coroutine = pooled_coroutine(body, on_exit, pool());
  const Table record = state().table(0, 2);
  record.set("co", coroutine);
  record.set("arg", arguments);
  // Naming the coroutine makes it one of the context's programs before it has run; owns() and
  // removal by name rely on this entry.
  program_names().raw_set(coroutine, name);

  const Table queued = starts().list();
  add_to_index(index(), record, queued);
  pending::append(queued, record);
  return record;
}

std::optional<Table> Context::take_next(const Queue& queue) const {
  const std::optional<Table> entry = queue.take_first();
  // Only the pair for this queue goes; the coroutine's other cases stay indexed until they are
  // removed themselves.
  if (entry) remove_from_index(index(), *entry, queue.list());
  return entry;
}

void Context::queue_matches(Table matches, Value main_thread) const {
  const Table matched = resumes().list();
  const Table entries = index();
  for (const Value match : matches.elements()) {
    match.set("main_thread", main_thread);
    // The case is still in its wait list, so it now has two pairs, and remove_indexed() takes it
    // out of both places.
    add_to_index(entries, match.as<Table>(), matched);
    pending::append(matched, match);
  }
}

// A few, in a list that keeps nothing alive: a program that is resumed waits again at once.
constexpr const char* kSpareCases = "spare cases";
constexpr Integer kMostSpareCases = 8;

void Context::keep_spare_case(Table wait_case) const {
  // The spares share the index table with the coroutines, under a string key that no coroutine can
  // equal. They are thus outside the context's own table.
  const Table spares = index().subtable(kSpareCases);
  if (!spares.metatable()) spares.set_metatable(weak_metatable(state()));
  if (spares.size() < kMostSpareCases) spares.append(wait_case);
}

std::optional<Table> Context::take_spare_case() const {
  const auto spares = index().raw(kSpareCases).try_as<Table>();
  const Integer last = spares ? spares->size() : 0;
  if (last == 0) return std::nullopt;
  const auto spare = spares->raw(last).as<Table>();
  // The slot is emptied before the table is handed out, so that the same spare is not given to two
  // callers.
  spares->raw_set(last, script::nil);
  spare.clear();
  return spare;
}

void Context::settle() const {
  pending::settle_all(table_);
}

void Context::remove_waits(Value target) const {
  // A case stands for its coroutine, so all waits of that coroutine go, not just this case. The
  // program name stays, unlike in the removal by name below, which covers every coroutine of that
  // name.
  if (target.is_table()) return remove_coroutine(target["co"]);
  const Table names = program_names();
  for (auto [coroutine, name] : names.pairs()) {
    if (name != target) continue;
    remove_coroutine(coroutine);
    names.raw_set(coroutine, script::nil);
    disown(coroutine);
  }
}

void Context::forget_everywhere(script::Coroutine coroutine) {
  for (auto [table, index] : all_indexes(coroutine.state()).pairs()) {
    const Context context(table.as<Table>());
    // The phase goes on for the other coroutines, even when the forgotten one began it.
    context.remove_exclusive_cases(coroutine, /*ends_phase=*/false);
    context.remove_indexed(coroutine);
    forget_key(context.program_names(), coroutine);
  }
}

void Context::adopt(Value coroutine) const {
  const Table adopted = state().stored_table(kAdopted, "k");
  if (adopted.raw(coroutine) != table_) adopted.raw_set(coroutine, table_);
}

void Context::adopt_waiting_coroutines() const {
  // Without this, entries that are only noted to go would still be in the lists, and their
  // coroutines would be adopted.
  settle();
  const Table names = program_names();
  const auto adopt_its = [&](Value entry) {
    const Value coroutine = entry["co"];
    if (coroutine.is_coroutine() && !names.raw(coroutine)) adopt(coroutine);
  };
  const auto adopt_all = [&](Table list) {
    for (const Value entry : list.elements()) {
      const script::Scope scope(state());
      adopt_its(entry);
    }
  };
  for (auto [name, cases] : waits().pairs()) adopt_all(cases.as<Table>());
  adopt_all(exclusive_cases());
  adopt_all(resumes().list());
  if (const Value chosen = table_["mono_run"]; chosen.is_table()) adopt_its(chosen);
}

void Context::disown(Value coroutine) const {
  const Table adopted = state().stored_table(kAdopted, "k");
  // Another context may have adopted the coroutine since; its claim is left alone.
  if (adopted.raw(coroutine) == table_) adopted.raw_set(coroutine, script::nil);
}

bool Context::has_adopted(Value coroutine) const {
  return !program_names().raw(coroutine) &&
         state().stored_table(kAdopted, "k").raw(coroutine) == table_;
}

bool Context::owns(Value coroutine) const {
  return program_names().raw(coroutine) || has_adopted(coroutine);
}

// Entries noted to go do not count, as remove_indexed() empties the coroutine's pairs at once even
// though the list may still hold the entry.
bool Context::is_waiting(Value coroutine) const {
  bool found = false;
  if (const auto entries = index().raw(coroutine).try_as<Table>()) {
    for_each_indexed(*entries, coroutine, [&](Table /*entry*/, Table /*home*/) { found = true; });
  }
  if (found || (table_["mono_run"] && table_["mono_run"]["co"] == coroutine)) return true;
  for (const Value wait_case : exclusive_cases().elements()) {
    const script::Scope scope(state());
    if (wait_case["co"] == coroutine) return true;
  }
  return false;
}

void Context::remove_coroutine(Value coroutine) const {
  if (!coroutine) return;
  remove_exclusive_cases(coroutine, /*ends_phase=*/true);
  remove_indexed(coroutine);
}

// The first case in `mono_wait` tells who began the phase. With cases of A, B, A, removing A
// clears the list if `ends_phase` is set and leaves B's case if not; removing B leaves both of
// A's.
void Context::remove_exclusive_cases(Value coroutine, bool ends_phase) const {
  const auto is_its = [&](Value wait_case) { return wait_case && wait_case["co"] == coroutine; };
  if (is_its(table_["mono_run"])) table_.set("mono_run", script::nil);
  const auto cases = table_["mono_wait"].try_as<Table>();
  if (!cases || cases->size() == 0) return;
  // The coroutine that began the exclusive phase ends it for all.
  if (ends_phase && is_its(cases->raw(1))) return cases->clear();
  remove_entries(*cases, is_its);
}

void Context::remove_indexed(Value coroutine) const {
  const auto entries = index().raw(coroutine).try_as<Table>();
  if (!entries) return;
  const Queue queued = starts();
  const Queue matched = resumes();
  // One removal a pair leaves none behind.
  for_each_indexed(*entries, coroutine, [&](Table entry, Table home) {
    // The two queues remove their entries themselves; only wait lists get a note.
    if (home == queued.list()) return queued.remove(entry);
    if (home == matched.list()) return matched.remove(entry);
    pending::drop(table_, home, entry);
  });
  // Pairs that were skipped, because their entry now belongs to another coroutine, are cleared as
  // well. A pair left here would cause a second removal for the same entry next time.
  for (Integer i = entries->size(); i > 0; --i) entries->raw_set(i, script::nil);
}

Table Context::cases_of(Value coroutine) const {
  const Table cases = state().table();
  const Table queued = starts().list();
  const Table matched = resumes().list();
  if (const auto entries = index().raw(coroutine).try_as<Table>()) {
    for_each_indexed(*entries, coroutine, [&](Table entry, Table home) {
      if (home == queued || home == matched) return;
      // The list is asked again, since a pair can outlast its entry there, and a case with several
      // pairs is answered once.
      if (home.find(entry) != 0 && cases.find(entry) == 0) cases.append(entry);
    });
  }
  return cases;
}

Value Context::coroutine_named(Value name) const {
  for (auto [coroutine, its_name] : program_names().pairs()) {
    if (its_name == name) return coroutine;
  }
  return state().value(script::nil);
}

bool Context::is_locked() const {
  return table_["lock_count"].value_or(0) > 0;
}

void Context::lock() const {
  // Locks do not nest: after two calls of lock(), a single unlock() sets the count back to 0.
  if (is_locked()) return;
  settle();
  for (const Queue& queue : {events(), resumes(), starts()}) queue.lock();
  table_.set("lock_count", 1);
}

// Works on an unlocked context too; create() uses it to give a new table its first lock state.
void Context::unlock() const {
  for (const Queue& queue : {events(), resumes(), starts()}) queue.unlock();
  table_.set("lock_count", 0);
}

}  // namespace gf::core
