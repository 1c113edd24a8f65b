// A depth-first walk that keeps its own stack: game data may be linked thousands of tables deep.
#include "profile/global_names.h"

#include <fmt/format.h>

#include <unordered_set>
#include <vector>

#include "script/script.h"

namespace gf::profile {
namespace {

using script::Table;
using script::Value;

// The entries still to be looked at, the next one last.
class Agenda {
 public:
  // `depth` is the number of keys that come before this one on its path.
  struct Entry {
    std::string key;
    std::size_t depth;
    script::Integer slot;  // of its value
  };

  explicit Agenda(script::State state) : values_(state.table()) {}

  void add_entries(Table table, std::size_t depth,
                   const std::function<bool(const void*)>& is_wanted) {
    const auto first = std::ssize(entries_);
    for (const auto [key, value] : table.pairs()) {
      const bool leads_on = value.is_table() && key.is_string();
      // Tables are followed under text keys alone, but a wanted function is taken under any key.
      if (!leads_on && !(value.is_function() && is_wanted(value.identity()))) continue;
      // Slots are not reused, so each value met stays alive until the walk ends and its address
      // cannot pass to another object.
      values_.raw_set(++slots_, value);
      entries_.push_back({key_text(key), depth, slots_});
    }
    // Entries are taken from the back. Reversing the new ones makes them come out in the order of
    // the table.
    std::reverse(entries_.begin() + first, entries_.end());
  }

  bool empty() const { return entries_.empty(); }
  Value value_of(const Entry& entry) const { return values_.raw(entry.slot); }

  Entry take() {
    Entry next = std::move(entries_.back());
    entries_.pop_back();
    return next;
  }

 private:
  static std::string key_text(Value key) {
    // Text and number keys have no identity and stand as they are. Others become their type and
    // address.
    if (key.identity() == nullptr) return std::string(key.text());
    return fmt::format("{}: {}", key.type_name(), key.identity());
  }

  std::vector<Entry> entries_;
  Table values_;
  script::Integer slots_ = 0;
};

}  // namespace

std::unordered_map<const void*, std::string> global_names(
    script::State state, const std::function<bool(const void*)>& is_wanted) {
  const script::Scope whole_walk(state);
  std::unordered_map<const void*, std::string> names;
  // The global table counts as walked from the start, so `_G._G` does not begin it again.
  std::unordered_set<const void*> walked{state.globals().identity()};
  std::vector<std::string> path;

  Agenda agenda(state);
  agenda.add_entries(state.globals(), 0, is_wanted);
  while (!agenda.empty()) {
    const script::Scope scope(state);
    Agenda::Entry entry = agenda.take();
    const Value value = agenda.value_of(entry);
    // Cuts the path back to the entry's parent. After "string.format", an entry of depth 0 drops
    // both keys before adding its own.
    path.resize(entry.depth);
    path.push_back(std::move(entry.key));

    if (value.is_function()) {
      // An existing name is kept, so the first path found wins.
      names.try_emplace(value.identity(), fmt::to_string(fmt::join(path, ".")));
    } else if (walked.insert(value.identity()).second) {
      agenda.add_entries(value.as<Table>(), path.size(), is_wanted);
    }
  }
  return names;
}

}  // namespace gf::profile
