/*
 * Holds at most one track for a node and attribute, because play removes the old one before it
 * adds the new. advance only reports values, which the caller has to write, and drops the tracks
 * that have ended or whose node is gone.
 */
#include "engine/display/animator.h"

namespace gf::engine {

void Animator::play(const NodePtr& node, Attribute attribute, Keyframes keys, std::int64_t now) {
  stop(*node, attribute);
  tracks_.push_back({node, std::move(attribute), std::move(keys), now});
}

void Animator::stop(const Node& node, const Attribute& attribute) {
  const auto wanted = node.weak_from_this();
  std::erase_if(tracks_, [&](const Track& track) {
    // Neither owner comes before the other only when both are the same, which needs no lock.
    const bool same_node = !track.node.owner_before(wanted) && !wanted.owner_before(track.node);
    return same_node && track.attribute == attribute;
  });
}

void Animator::stop_all_under(const Node& top) {
  std::erase_if(tracks_, [&](const Track& track) {
    const NodePtr node = track.node.lock();
    return !node || top.contains(*node);
  });
}

std::vector<Animator::Change> Animator::advance(std::int64_t now) {
  std::vector<Change> changes;
  std::erase_if(tracks_, [&](const Track& track) {
    NodePtr node = track.node.lock();
    if (!node) return true;
    const auto time = static_cast<double>(now - track.start);
    const bool is_color = track.attribute.name == "color";
    changes.push_back({std::move(node), track.attribute,
                       is_color ? track.keys.color_at(time) : track.keys.value_at(time)});
    // Decided after the value is reported: with a length of 500, a frame at 620 still gives the
    // last key.
    return time >= track.keys.length();
  });
  return changes;
}

}  // namespace gf::engine
