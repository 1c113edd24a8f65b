/*
 * Keeps one running animation per node with the time of its next completion. Starting or advancing
 * animations adds notices, and each advance hands over those gathered so far. Times come from the
 * caller.
 */
#include "engine/display/skeleton_player.h"

#include <utility>

namespace gf::engine {

void SkeletonPlayer::play(const NodePtr& node, Animation animation, double now) {
  std::erase_if(playing_, [&](const Playing& old) {
    if (old.node.lock() != node) return false;
    // Restarting the same animation resets its time without an end notice.
    if (old.animation.name != animation.name) {
      notices_.push_back({node, Kind::Ended, old.animation.name});
    }
    return true;
  });
  const double completes_at = now + animation.length;
  playing_.push_back({node, std::move(animation), completes_at});
}

void SkeletonPlayer::stop_all_under(const Node& top) {
  std::erase_if(playing_, [&](const Playing& playing) {
    const NodePtr node = playing.node.lock();
    return !node || top.contains(*node);
  });
}

std::vector<SkeletonPlayer::Notice> SkeletonPlayer::advance(double now) {
  for (auto& [playing_on, animation, completes_at] : playing_) {
    const NodePtr node = playing_on.lock();
    if (!node || now < completes_at) continue;
    notices_.push_back({node, Kind::Completed, animation.name});
    // Counted from the due time, not from `now`, so loops do not drift: length 2 started at 10 and
    // advanced at 12.5 is next due at 14. After a long gap, each call reports one completion.
    completes_at += animation.length;
    if (!animation.loops) notices_.push_back({node, Kind::Ended, animation.name});
    // A loop without length would complete at every call. The reset lets the erase below remove
    // it.
    if (!animation.loops || animation.length <= 0) playing_on.reset();
  }
  std::erase_if(playing_, [](const Playing& playing) { return playing.node.expired(); });
  return std::exchange(notices_, {});
}

}  // namespace gf::engine
