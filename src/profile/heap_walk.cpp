// Breadth first, so that paths are short and no depth of data can overflow the native stack. What
// the global table reaches is walked before the rest of the registry, because those are the paths
// that a script author knows. Siblings are taken in the order of their labels: the order of a table
// differs from run to run, and paths should not.
#include "profile/heap_walk.h"

#include <algorithm>
#include <random>
#include <unordered_map>

#include "script/reflection.h"
#include "script/script.h"

namespace gf::profile {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kObjectNumbers{"numbers of the objects in snapshots"};

// A longer path starts again from "#" and the holder's number. Otherwise the size of the file would
// grow with the square of the length of a linked list.
constexpr std::size_t kLongestPath = 400;

std::string new_run_name() {
  std::random_device random;
  return fmt::format("{:08x}{:08x}", random(), random());
}

struct Numbering {
  std::string run = new_run_name();
  Integer last = 0;
};

Table object_numbers(State state) {
  if (!state.stored(kObjectNumbers)) state.store(kObjectNumbers, state.weak_table("k"));
  return state.stored(kObjectNumbers).as<Table>();
}

class HeapWalk {
 public:
  explicit HeapWalk(State state)
      : state_(state),
        numbering_(state.instance<Numbering>()),
        numbers_(object_numbers(state)),
        values_(state.table()) {}

  void walk_from(Value root, std::string name) {
    if (places_.contains(root.identity())) return;
    std::size_t next = objects_.size();
    add(root, std::move(name), 0);
    while (next < objects_.size()) visit(next++);
  }

  Snapshot finish() && {
    std::ranges::stable_sort(objects_, std::greater(), &SnapshotObject::references);
    return {numbering_.run, std::move(objects_)};
  }

 private:
  void add(Value value, std::string path, Integer references) {
    if (!numbers_.raw(value)) numbers_.raw_set(value, ++numbering_.last);
    places_.emplace(value.identity(), objects_.size());
    values_.raw_set(objects_.size() + 1, value);
    objects_.push_back(
        {numbers_.raw(value).as<Integer>(), value.type_name(), references, std::move(path)});
  }

  bool count_if_known(Value value) {
    const auto known = places_.find(value.identity());
    if (known != places_.end()) ++objects_[known->second].references;
    return known != places_.end();
  }

  void visit(std::size_t place) {
    const script::Scope scope(state_);
    const Table found = state_.table();
    std::vector<std::pair<std::string, Integer>> labels;  // with positions in `found`
    script::for_each_reference(values_.raw(place + 1), [&](Value target, std::string label) {
      if (target == numbers_ || count_if_known(target)) return;
      labels.emplace_back(std::move(label), std::ssize(labels) + 1);
      found.raw_set(labels.size(), target);
    });
    std::ranges::sort(labels);

    const SnapshotObject& holder = objects_[place];
    const std::string prefix =
        holder.path.size() > kLongestPath ? fmt::format("#{}", holder.number) : holder.path;
    for (const auto& [label, position] : labels) {
      const script::Scope step(state_);
      const Value target = found.raw(position);
      if (!count_if_known(target)) add(target, prefix + label, 1);
    }
  }

  State state_;
  Numbering& numbering_;
  Table numbers_;
  std::vector<SnapshotObject> objects_;
  Table values_;                                         // the same objects, in the same order
  std::unordered_map<const void*, std::size_t> places_;  // in objects_
};

}  // namespace

Snapshot take_snapshot(State state) {
  const script::Scope scope(state);
  HeapWalk walk(state);
  walk.walk_from(state.globals(), "_G");
  walk.walk_from(script::registry(state), "registry");
  return std::move(walk).finish();
}

}  // namespace gf::profile
