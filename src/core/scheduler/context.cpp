#include "core/scheduler/context.h"

#include "core/scheduler/pool.h"

namespace gf::core {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

// Context to index. An index maps a coroutine to a flat list of pairs: an entry, then the list that
// the entry was put in. Both maps have weak keys.
constexpr script::RegistryKey kIndexes{"indexes of the event contexts"};

Table all_indexes(State state) {
  if (const auto indexes = state.stored(kIndexes).try_as<Table>()) return *indexes;
  const Table indexes = state.weak_table("k");
  state.store(kIndexes, indexes);
  return indexes;
}

void add_to_index(Table index, Value entry, Table home) {
  const Value coroutine = entry["co"];
  if (!coroutine) return;
  const Table entries = index.subtable(coroutine);
  const Integer size = entries.size();
  entries.raw_set(size + 1, entry);
  entries.raw_set(size + 2, home);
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

Table Context::index() const {
  if (const auto known = all_indexes(state()).raw(table_).try_as<Table>()) return *known;
  rebuild_index();
  return index();
}

void Context::rebuild_index() const {
  const Table index = state().weak_table("k");
  const auto add_list = [&](Table list) {
    for (const Value entry : list.elements()) add_to_index(index, entry, list);
  };
  for (auto [name, cases] : waits().pairs()) add_list(cases.as<Table>());
  add_list(starts().list());
  all_indexes(state()).raw_set(table_, index);
}

void Context::add_wait(Table wait_case) const {
  const Table entries = index();
  if (wait_case["mono"]) return exclusive_cases().append(wait_case);
  const Table cases = waits().subtable(wait_case[1]);
  add_to_index(entries, wait_case, cases);
  cases.append(wait_case);
}

Table Context::start_program(Value name, script::Function body, Value arguments,
                             Value on_exit) const {
  const script::Coroutine coroutine = pooled_coroutine(body, on_exit, pool());
  const Table record = state().table(0, 2);
  record.set("co", coroutine);
  record.set("arg", arguments);
  program_names().raw_set(coroutine, name);

  const Table queued = starts().list();
  add_to_index(index(), record, queued);
  queued.append(record);
  return record;
}

void Context::remove_waits(Value target) const {
  if (target.is_table()) return remove_coroutine(target["co"]);
  const Table names = program_names();
  for (auto [coroutine, name] : names.pairs()) {
    if (name != target) continue;
    remove_coroutine(coroutine);
    names.raw_set(coroutine, script::nil);
  }
}

void Context::forget_everywhere(script::Coroutine coroutine) {
  for (auto [table, index] : all_indexes(coroutine.state()).pairs()) {
    const Context context(table.as<Table>());
    context.remove_exclusive_cases(coroutine);
    context.remove_indexed(coroutine);
    context.program_names().raw_set(coroutine, script::nil);
  }
}

void Context::remove_coroutine(Value coroutine) const {
  if (!coroutine) return;
  if (in_exclusive_phase()) {
    // The coroutine that began the exclusive phase ends it for all.
    if (exclusive_cases()[1]["co"] == coroutine) exclusive_cases().clear();
  }
  remove_exclusive_cases(coroutine);
  remove_indexed(coroutine);
}

void Context::remove_exclusive_cases(Value coroutine) const {
  const auto is_its = [&](Value wait_case) { return wait_case && wait_case["co"] == coroutine; };
  if (is_its(table_["mono_run"])) table_.set("mono_run", script::nil);
  if (in_exclusive_phase()) remove_entries(exclusive_cases(), is_its);
}

void Context::remove_indexed(Value coroutine) const {
  const auto entries = index().raw(coroutine).try_as<Table>();
  if (!entries) return;
  const Queue queued = starts();
  const Queue matched = resumes();
  for_each_indexed(*entries, coroutine, [&](Table entry, Table home) {
    if (home == queued.list()) return queued.remove_all(entry);
    matched.remove_all(entry);
    // The index holds a pair for each time the entry was put in its list, so one removal a pair
    // leaves none behind; a search past the first would walk the whole list at every resume.
    if (const Integer at = home.find(entry); at != 0) home.remove(at);
  });
  for (Integer i = entries->size(); i > 0; --i) entries->raw_set(i, script::nil);
}

Table Context::cases_of(Value coroutine) const {
  const Table cases = state().table();
  const Table queued = starts().list();
  if (const auto entries = index().raw(coroutine).try_as<Table>()) {
    for_each_indexed(*entries, coroutine, [&](Table entry, Table home) {
      if (home != queued && home.find(entry) != 0 && cases.find(entry) == 0) cases.append(entry);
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
  if (is_locked()) return;
  for (const Queue& queue : {events(), resumes(), starts()}) queue.lock();
  table_.set("lock_count", 1);
}

void Context::unlock() const {
  for (const Queue& queue : {events(), resumes(), starts()}) queue.unlock();
  table_.set("lock_count", 0);
}

}  // namespace gf::core
