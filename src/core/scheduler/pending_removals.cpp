#include "core/scheduler/pending_removals.h"

#include <unordered_map>

namespace gf::core::pending {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

// List to its note: under kTaken the number of entries taken from its front, and under each entry
// that is to go the number of its occurrences that are to go.
constexpr script::RegistryKey kNotes{"removals waiting beside lists"};
// Context to the set of its lists that have a note.
constexpr script::RegistryKey kUnsettled{"lists with waiting removals"};
constexpr const char* kTaken = "taken";
// List to the length it had when last seen. A length is checked before it is believed, so a list
// that has gone and one that has come in its place do no harm.
struct Lengths {
  static constexpr std::size_t kMostKept = 4096;
  std::unordered_map<const void*, Integer> by_list;
};

std::optional<Table> note_of(Table list) {
  return list.state().stored_table(kNotes, "k").raw(list).try_as<Table>();
}

Table note_for(Table context, Table list) {
  if (const auto note = note_of(list)) return *note;
  const State state = list.state();
  const Table note = state.table(0, 1);
  note.raw_set(kTaken, 0);
  state.stored_table(kNotes, "k").raw_set(list, note);
  state.stored_table(kUnsettled, "k").subtable(context).raw_set(list, true);
  return note;
}

// Counts one occurrence of the entry as gone, when one is noted to go.
bool consume_drop(Table note, Value entry) {
  if (!entry.is_table()) return false;
  const auto count = note.raw(entry).try_as<Integer>();
  if (!count) return false;
  if (*count > 1) {
    note.raw_set(entry, *count - 1);
  } else {
    note.raw_set(entry, script::nil);
  }
  return true;
}

void forget(Table list) {
  list.state().stored_table(kNotes, "k").raw_set(list, script::nil);
}

void remember_size(std::unordered_map<const void*, Integer>& lengths, Table list, Integer length) {
  if (lengths.size() >= Lengths::kMostKept) lengths.clear();
  lengths[list.identity()] = length;
}

void remember_size(Table list, Integer length) {
  remember_size(list.state().instance<Lengths>().by_list, list, length);
}

Integer size_from(const std::unordered_map<const void*, Integer>& lengths, Table list) {
  if (const auto known = lengths.find(list.identity()); known != lengths.end()) {
    const Integer length = known->second;
    const bool holds = length == 0 || !list.raw(length).is_nil();
    if (holds && list.raw(length + 1).is_nil()) return length;
  }
  return list.size();
}

void truncate(Table list, Integer kept, Integer length) {
  for (Integer i = length; i > kept; --i) list.raw_set(i, script::nil);
}

// The list is a sequence, so the first nil behind the taken entries is its end.
Integer taken_by(Table list, const std::optional<Table>& note) {
  if (!note) return 0;
  const Integer noted = note->raw(kTaken).as<Integer>();
  Integer count = noted;
  while (true) {
    const script::Scope scope(list.state());
    const Value entry = list.raw(count + 1);
    if (entry.is_nil()) break;
    if (!consume_drop(*note, entry)) {
      if (count != noted) note->raw_set(kTaken, count);
      return count;
    }
    ++count;
  }
  // Nothing is left: emptying the list costs no more than the takes did.
  truncate(list, 0, count);
  forget(list);
  remember_size(list, 0);
  return 0;
}

}  // namespace

Integer taken(Table list) {
  return taken_by(list, note_of(list));
}

Value take_front(Table context, Table list) {
  // Taken entries stay in place until the list is emptied, so an empty list has no note.
  if (const Value first = list.raw(1); first.is_nil()) return first;
  const std::optional<Table> note = note_of(list);
  const Integer count = taken_by(list, note) + 1;
  const Value entry = list.raw(count);
  if (entry.is_nil()) return entry;
  if (list.raw(count + 1).is_nil()) {
    // The last one: the list is emptied.
    truncate(list, 0, count);
    if (note) forget(list);
    remember_size(list, 0);
    return entry;
  }
  // Had taken_by() emptied the list, there would be no entry.
  (note ? *note : note_for(context, list)).raw_set(kTaken, count);
  return entry;
}

bool is_noted_to_go(Table list, Value entry) {
  const auto note = note_of(list);
  return note && entry.is_table() && note->raw(entry).try_as<Integer>().value_or(0) > 0;
}

bool has_note(Table list) {
  return note_of(list).has_value();
}

void drop(Table context, Table list, Table entry) {
  const Table note = note_for(context, list);
  note.raw_set(entry, note.raw(entry).try_as<Integer>().value_or(0) + 1);
}

void settle(Table list) {
  const auto note = note_of(list);
  if (!note) return;
  const Integer length = size(list);
  Integer kept = 0;
  for (Integer i = note->raw(kTaken).as<Integer>() + 1; i <= length; ++i) {
    const script::Scope scope(list.state());
    const Value entry = list.raw(i);
    if (!consume_drop(*note, entry)) list.raw_set(++kept, entry);
  }
  truncate(list, kept, length);
  forget(list);
  remember_size(list, kept);
}

void settle_all(Table context) {
  const Table unsettled = context.state().stored_table(kUnsettled, "k");
  const auto lists = unsettled.raw(context).try_as<Table>();
  if (!lists) return;
  unsettled.raw_set(context, script::nil);
  for (auto [list, flag] : lists->pairs()) settle(list.as<Table>());
}

Integer size(Table list) {
  auto& lengths = list.state().instance<Lengths>().by_list;
  const Integer length = size_from(lengths, list);
  remember_size(lengths, list, length);
  return length;
}

Value take_last(Table list) {
  const Integer last = size(list);
  const Value entry = list.raw(last);
  if (last == 0) return entry;
  list.raw_set(last, script::nil);
  remember_size(list, last - 1);
  return entry;
}

void append(Table list, Value entry) {
  auto& lengths = list.state().instance<Lengths>().by_list;
  const Integer position = size_from(lengths, list) + 1;
  list.raw_set(position, entry);
  remember_size(lengths, list, position);
}

}  // namespace gf::core::pending
