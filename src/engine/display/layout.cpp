/*
 * Follows the marks down from the top and has each due node placed after its children. Marks are
 * cleared before the work they stand for, so a change made meanwhile sets them again for another
 * pass.
 */
#include "engine/display/layout.h"

#include <utility>

namespace gf::engine {

void Layout::settle(Node& top) const {
  const NodePtr kept = top.shared_from_this();
  for (int i = 0; i < kMaxPasses && is_unsettled(top); ++i) pass(top);
}

// A running component may read a position, which asks for layout in turn; it is not entered twice.
bool Layout::is_unsettled(const Node& node) {
  return (node.layout_.due || node.layout_.due_below) && !node.layout_.running;
}

void Layout::pass(Node& node) const {
  Node::LayoutMarks& marks = node.layout_;
  if (std::exchange(marks.due_below, false)) {
    // Owning copies, since placing one child may remove others or reorder the list.
    std::vector<NodePtr> unsettled;
    for (const NodePtr& child : node.children()) {
      if (child->layout_.due || child->layout_.due_below) unsettled.push_back(child);
    }
    for (const NodePtr& child : unsettled) {
      if (child->parent() != &node) continue;
      if (is_unsettled(*child)) pass(*child);
      // The mark on this node was cleared above; without it, the next pass would not reach the
      // child.
      if (child->layout_.due || child->layout_.due_below) node.mark_due_below();
    }
  }
  if (std::exchange(marks.due, false)) {
    marks.children_unplaced = false;
    marks.running = true;
    place_(node);
    marks.running = false;
  }
}

}  // namespace gf::engine
