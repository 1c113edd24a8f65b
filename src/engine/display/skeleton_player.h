#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/node.h"

namespace gf::engine {

// Keeps the time of skeleton nodes' animations. No skeleton data is read, so an animation is only a
// name and the length that it was started with, and has no events of its own.
class SkeletonPlayer {
 public:
  // As a script's handler gets them.
  enum class Kind { Ended = 2, Completed = 3 };

  struct Notice {
    NodePtr node;
    Kind kind;
    std::string animation;
  };

  struct Animation {
    std::string name;
    double length;
    bool loops;
  };

  std::string default_animation;

  // Another animation that was playing on the node has then ended.
  void play(const NodePtr& node, Animation animation, double now);
  void stop_all_under(const Node& top);

  // What has happened since the last call.
  std::vector<Notice> advance(double now);

 private:
  struct Playing {
    std::weak_ptr<Node> node;
    Animation animation;
    double completes_at;
  };

  std::vector<Playing> playing_;
  std::vector<Notice> notices_;
};

}  // namespace gf::engine
