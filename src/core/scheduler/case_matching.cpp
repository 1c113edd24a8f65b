#include "core/scheduler/case_matching.h"

#include <algorithm>
#include <vector>

#include "core/framework.h"
#include "core/scheduler/event_record.h"
#include "core/scheduler/pending_removals.h"

namespace gf::core {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

// A root record stands for every record derived from it; any other record only for itself.
bool matches_record(Value pattern, Value value) {
  const Value name = pattern["name"];
  if (!name.is_number() || !value["name"].is_number()) return false;
  return name == pattern["root"] ? value["root"] == name : value["name"] == name;
}

// "[01]text" is "text".
std::string_view without_tag(Value tagged) {
  const auto text = tagged.as<std::string_view>();
  return text.size() >= 4 && text[0] == '[' && text[3] == ']' ? text.substr(4) : text;
}

bool matches_argument(Value pattern, Value value) {
  if (pattern.is_nil() || value.is_nil() || pattern == value) return true;
  if (pattern.type() != value.type()) return false;
  if (pattern.is_table() || pattern.is_userdata()) return matches_record(pattern, value);
  return pattern.is_string() && without_tag(pattern) == without_tag(value);
}

// A listener's name keeps its suffix, which the event's has lost.
bool matches_name(Value pattern, Value name) {
  if (matches_argument(pattern, name)) return true;
  return pattern.is_string() && name == split_event_name(pattern.as<std::string_view>()).first;
}

Integer last_index_of(Table event) {
  if (!event["_sz"]) event.set("_sz", event.last_index());
  return event["_sz"].as<int>();
}

bool matches_patterns(Value candidate, Table event, Integer last_index) {
  if (!matches_name(candidate[1], event[1])) return false;
  for (Integer i = 2; i <= last_index; ++i) {
    const script::Scope scope(event.state());
    if (!matches_argument(candidate[i], event[i])) return false;
  }
  return true;
}

double priority_of(Value candidate) {
  if (const Value priority = candidate["prior"]) return priority.as<double>();
  candidate.set("prior", 0);
  return 0;
}

// The matches in the order they were found, of which each group keeps only its best.
class Selection {
 public:
  explicit Selection(State state) : found_(state.table()), best_of_group_(state.table()) {}

  void offer(Value match, Table event) {
    const double priority = priority_of(match);
    const auto position = static_cast<Integer>(entries_.size()) + 1;
    if (const Value group = match["group"]) {
      if (const auto rival = best_of_group_.raw(group).try_as<std::size_t>()) {
        Entry& best = entries_[*rival - 1];
        if (!(priority > best.priority)) return;
        best.replaced = true;
      }
      best_of_group_.raw_set(group, position);
    }
    match.set("e", event);
    found_.raw_set(position, match);
    entries_.push_back({priority, position});
  }

  // Leaves out the matches for which `gone` holds.
  template <typename Predicate>
  void leave_out(Predicate gone) {
    for (Entry& entry : entries_) {
      const script::Scope scope(found_.state());
      if (gone(found_.raw(entry.position))) entry.replaced = true;
    }
  }

  Table by_rising_priority() {
    const bool any_replaced = std::erase_if(entries_, [](Entry e) { return e.replaced; }) > 0;
    if (!any_replaced && std::ranges::is_sorted(entries_, {}, &Entry::priority)) return found_;

    std::ranges::stable_sort(entries_, {}, &Entry::priority);
    const Table sorted = found_.state().table();
    for (const Entry& entry : entries_) {
      const script::Scope scope(sorted.state());
      sorted.append(found_.raw(entry.position));
    }
    return sorted;
  }

 private:
  struct Entry {
    double priority;
    Integer position;  // in found_
    bool replaced = false;
  };

  Table found_;
  Table best_of_group_;
  std::vector<Entry> entries_;
};

}  // namespace

Table collect_matches(Table candidates, Table event) {
  const State state = event.state();
  Selection selection(state);
  if (candidates.size() == 0) return selection.by_rising_priority();

  const Value set_current_event = framework(state)["setevent_info"];
  const Integer last_index = last_index_of(event);
  // A condition may remove programs, whose cases then stay in the list with a note that they go
  // (pending_removals.h). Such a case is matched no more, whether it was found before or after.
  bool removed_any = false;
  const auto is_gone = [&](Value candidate) {
    return removed_any && pending::is_noted_to_go(candidates, candidate);
  };
  for (Integer i = candidates.size(); i > 0; --i) {
    const script::Scope scope(state);
    const Value candidate = candidates.raw(i);  // nil when a condition has shortened the list
    if (!candidate || is_gone(candidate) || !matches_patterns(candidate, event, last_index)) {
      continue;
    }
    set_current_event(event);
    const Value condition = candidate["cond"];
    if (condition.is_function()) {
      const bool holds = static_cast<bool>(condition(padded_elements_from(event, 2)));
      removed_any = removed_any || pending::has_note(candidates);
      if (!holds) continue;
    }
    selection.offer(candidate, event);
  }
  if (removed_any) selection.leave_out(is_gone);
  return selection.by_rising_priority();
}

}  // namespace gf::core
