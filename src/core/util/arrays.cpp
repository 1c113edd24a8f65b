// The module `gfarray`: list operations on data arrays. Slot i of such an array is either plain, or
// lazy: a reference under "__i" that its first read resolves. The array may count its slots in `n`.
//
// Taking the length of an array, or reading a slot, may resolve a lazy call that waits. So each
// operation is a step that is handed the length, and the walks can stop at a slot and go on there.
#include "core/util/arrays.h"

#include "core/framework.h"
#include "core/util/modules.h"
#include "core/util/waiting_reads.h"

namespace gf::core {
namespace {

using script::Integer;
using script::nil;
using script::Results;
using script::State;
using script::Table;
using script::Value;

// Scripts get the same prefix as `gf.esc`.
constexpr std::string_view kLazyPrefix = "__";

// Goes on in `step` with the array, the other values and the array's length.
template <typename... Kept>
Results with_length(const char* step, Table array, const Kept&... kept) {
  const State state = array.state();
  // An array's own `__len` hook decides its length if there is one. Either way the length arrives
  // through a call, so the step runs the same whether or not that call waits, and gets the length
  // after the other values.
  const Value hook = hook_of(array, "__len");
  const Value measure = hook ? hook : state.named_functions().raw("gfarray.plain_length");
  return state.then(step, array, kept...).call(measure, array);
}

bool is_older_layout(State state) {
  return new_layout_flag(state).is_false();
}

Value list_function(State state, const char* name) {
  return state.require("table")[name];
}

// Position 3 gives "__3".
std::string lazy_key(Integer position) {
  return fmt::format("{}{}", kLazyPrefix, position);
}

// The absent entry goes first: the write guard sees only that write, and must raise before anything
// is lost.
void clear_slot(Table array, Integer position) {
  // A raw read, so looking at the slot resolves nothing. For a plain slot the lazy key is the
  // absent entry and is written first; for a lazy slot it is the position itself.
  const bool is_plain = !array.raw(position).is_nil();
  if (!is_plain) array.set(position, nil);
  array.set(lazy_key(position), nil);
  if (is_plain) array.set(position, nil);
}

void store_slot(Table array, Integer position, Value value, bool lazy) {
  lazy ? array.set(lazy_key(position), value) : array.set(position, value);
}

void move_slot(Table array, Integer from, Integer to) {
  const script::Scope scope(array.state());
  // A lazy slot moves as its reference, unresolved, and stays lazy at its new place.
  const Value reference = array[lazy_key(from)];
  const Value moved = reference.is_nil() ? array[from] : reference;
  // The value is already held in `moved`, so both slots can be emptied. The target must be, or it
  // could end up with a plain value and a reference at once.
  clear_slot(array, from);
  clear_slot(array, to);
  store_slot(array, to, moved, !reference.is_nil());
}

void adjust_count(Table array, int change) {
  // An array without `n` does not get one.
  if (const Value count = array["n"]) array.set("n", count.as<int>() + Integer{change});
}

void check_position(Integer position, Integer last) {
  // With `last` at 0, as when removing from an empty array, every position fails.
  if (position < 1 || position > last) script::fail("position {} is outside the array", position);
}

void insert_slot(Table array, std::optional<Integer> wanted, Value data, bool lazy, int length) {
  const Integer position = wanted.value_or(Integer{length} + 1);
  // One past the end is allowed here, and is where data goes when no position is given.
  check_position(position, Integer{length} + 1);
  // From the end backwards, so no slot is overwritten before it has moved: inserting at 2 of 3
  // moves 3 to 4, then 2 to 3, and slot 2 is free.
  for (Integer i = length; i >= position; --i) move_slot(array, i, i + 1);
  store_slot(array, position, data, lazy);
  adjust_count(array, 1);
}

void remove_slot(Table array, std::optional<Integer> wanted, int length) {
  const Integer position = wanted.value_or(length);
  check_position(position, length);
  // Forwards this time: removing 2 of 4 moves 3 to 2, then 4 to 3, and slot 4 is cleared below.
  for (Integer i = position; i < length; ++i) move_slot(array, i + 1, i);
  clear_slot(array, length);
  adjust_count(array, -1);
}

Results insert_data(State state, Value array, std::optional<Integer> position, Value data,
                    bool lazy) {
  // Nil would leave a hole, so nothing is inserted. The test stands before the array is converted,
  // so in this case the array need not be a table.
  if (data.is_nil()) return state.results();
  return with_length("gfarray.insert_slot", array.as<Table>(), position, data, lazy);
}

Results remove_index(State state, Table array, std::optional<Integer> position) {
  // Only the older layout needs the walk that moves references along with plain values; otherwise
  // the `remove` of the table module does the work.
  if (is_older_layout(state)) return with_length("gfarray.remove_slot", array, position);
  list_function(state, "remove")(array, position);
  return state.results();
}

void remove_key(State state, Table array, Value key) {
  array.set(key, nil);
  // In the older layout the entry may be lazy, so the reference goes too: key "a" also clears
  // "__a".
  if (is_older_layout(state)) array.set(fmt::format("{}{}", kLazyPrefix, key.text()), nil);
}

// Records are the same when their ids are.
bool is_same(Value element, Value data) {
  if (element == data) return true;
  if (!element.is_table() || !data.is_table()) return false;
  const Value name = data["name"];
  // The names are compared only if `data` has both a name and a root; two tables without names are
  // thus never taken for the same record.
  return name && data["root"] && element["name"] == name;
}

Results found_at(Table array, Integer position, bool removing) {
  const State state = array.state();
  // Looked up in the framework's table at each call, so the removal goes through whatever function
  // stands there at the time.
  if (removing) framework(state)["RemoveIndex"](array, position);
  return state.results(true);
}

Results search(State state, Table array, Value data, bool removing, Integer position, int length) {
  const auto holds_data = [&] {
    // Closed after each element, so a long array does not pile up values on the stack.
    const script::Scope scope(state);
    return is_same(array[position], data);
  };
  for (; position <= length; ++position) {
    // Only a slot whose read calls a hook leaves the loop, as that call may wait. If slot 3 of 5
    // is such a slot, `examine` compares its value and the search goes on at 4.
    if (read_calls_hook(array, position)) {
      const Value read = hook_of(array, "__index");
      return state.then("gfarray.examine", array, data, removing, position, length)
          .call(read, array, position);
    }
    if (holds_data()) return found_at(array, position, removing);
  }
  // Not found is nil for a removal and false for a question; found is true for both.
  return removing ? state.results(nil) : state.results(false);
}

Results examine(State state, Table array, Value data, bool removing, Integer position, int length,
                Value element) {
  // The search ends at the first match, so later occurrences stay in the array.
  if (is_same(element, data)) return found_at(array, position, removing);
  return search(state, array, data, removing, position + 1, length);
}

// Appends the array from `position` on to `joined`, and then all of `next`.
Results append_from(State state, Table array, Table joined, std::optional<Table> next,
                    Integer position, int length) {
  for (; position <= length; ++position) {
    // As in `search`, a slot that calls a hook is finished by another step, which then comes back
    // for the slot after it.
    if (read_calls_hook(array, position)) {
      const Value read = hook_of(array, "__index");
      return state.then("gfarray.append_read", array, joined, next, position, length)
          .call(read, array, position);
    }
    const script::Scope scope(state);
    joined.append(array[position]);
  }
  // The second list runs through this same step from position 1 with nil as its `next`, so its end
  // answers the joined list.
  return next ? with_length("gfarray.append_from", *next, joined, nil, 1) : state.results(joined);
}

Results append_read(State state, Table array, Table joined, std::optional<Table> next,
                    Integer position, int length, Value element) {
  joined.append(element);
  return append_from(state, array, joined, next, position + 1, length);
}

void clear(State state, Table array) {
  const Value remove = list_function(state, "remove");
  for (bool more = true; more;) {
    const script::Scope scope(state);
    // Elements go one at a time until `remove` answers something that does not count as true.
    more = static_cast<bool>(remove(array));
  }
}

void insert(State state, Table array, std::optional<Integer> position, Value value) {
  const Value insert_element = list_function(state, "insert");
  // The number of arguments tells the two forms of `insert` apart, so a missing position is left
  // out and not passed as nil.
  position ? insert_element(array, *position, value) : insert_element(array, value);
}

// Counts pairs and not slots, so `n` and keys such as "__3" count as well when the walk meets
// them.
Integer count_entries(Table table) {
  Integer count = 0;
  for ([[maybe_unused]] auto entry : table.pairs()) ++count;
  return count;
}

// These names, behind "gfarray.", are the strings by which the functions above name their next
// step; a step renamed in one place only would not be found.
void define_steps(const script::Library& steps) {
  steps.define("plain_length", [](Table array) { return array.size(); });
  steps.define("insert_slot", insert_slot);
  steps.define("remove_slot", remove_slot);
  steps.define("search", search);
  steps.define("examine", examine);
  steps.define("append_from", append_from);
  steps.define("append_read", append_read);
}

auto searcher(bool removing) {
  return [=](Table array, Value data) {
    // The 1 is the position at which the search starts; the length follows it.
    return with_length("gfarray.search", array, data, removing, 1);
  };
}

}  // namespace

Results join_lists(State state, std::optional<Table> first, std::optional<Table> second) {
  const Table joined = state.table();
  // A missing first list counts as empty, so the walk goes straight on to the second. The result
  // is a new table, and neither list is written to.
  return with_length("gfarray.append_from", first ? *first : state.table(), joined, second, 1);
}

Table open_arrays(State state) {
  define_steps(internals(state, "gfarray"));
  const script::Library gf = exports(state);
  gf.table().set("esc", kLazyPrefix);
  gf.define("InsertData", insert_data);
  gf.define("RemoveIndex", remove_index);
  // The same function under a second name, so it can be read only after RemoveIndex is defined.
  gf.table().set("Remove", gf.table()["RemoveIndex"]);
  gf.define("RemoveData", searcher(true));
  gf.define("ContainData", searcher(false));
  gf.define("RemoveKey", remove_key);
  gf.define("Clear", clear);
  gf.define("Insert", insert);
  gf.define("getTableSize", count_entries);
  gf.define("ConnectArray", join_lists);
  return gf.table();
}

}  // namespace gf::core
