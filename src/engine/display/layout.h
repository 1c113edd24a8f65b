#pragma once

#include <functional>

#include "engine/display/node.h"

namespace gf::engine {

// Lets the components lay out the nodes that have changed. A change marks the nodes that it bears
// on and the way down to them, so a tree at rest costs nothing.
class Layout {
 public:
  // Components that keep undoing each other's work go on at the next run.
  static constexpr int kMaxPasses = 16;

  // `place` tells a node's components to do their work. It may change any tree, but not throw.
  explicit Layout(std::function<void(Node&)> place) : place_(std::move(place)) {}

  // Children first, and again while that has changed something.
  void settle(Node& top) const;

 private:
  static bool is_unsettled(const Node& node);
  void pass(Node& node) const;

  std::function<void(Node&)> place_;
};

}  // namespace gf::engine
