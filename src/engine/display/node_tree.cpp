// A node's parent and children.
#include <fmt/core.h>

#include <stdexcept>
#include <utility>

#include "engine/display/node.h"
#include "engine/display/stage.h"

namespace gf::engine {

Node::~Node() {
  // Children are held by shared pointers and can outlive this node, so their plain pointer to it
  // is cleared.
  for (const NodePtr& child : children_) child->parent_ = nullptr;
}

Node* Node::child_named(std::string_view child_name) const {
  const auto found = std::ranges::find(children_, child_name, &Node::name);
  return found == children_.end() ? nullptr : found->get();
}

// A node contains itself, since the climb starts at `other`.
bool Node::contains(const Node& other) const {
  const Node* above = &other;
  while (above != nullptr && above != this) above = above->parent_;
  return above == this;
}

void Node::add_child(NodePtr child) {
  // A child that is already here is taken out before it goes back in, so the last place is one
  // lower: 2 among three children.
  const std::size_t end = children_.size() - (child->parent_ == this ? 1 : 0);
  insert_child(std::move(child), end);
}

void Node::insert_child(NodePtr child, std::size_t index) {
  if (index > children_.size()) {
    throw std::invalid_argument(
        fmt::format("child index {} is out of range (0 to {})", index, children_.size()));
  }
  if (child->parent_ == this) {
    // The index counts places after the child has left its old one. With children A, B and C,
    // putting A at 3 passes the check above, is lowered to 2 and gives B, C, A.
    index = std::min(index, children_.size() - 1);
    if (children_[index] == child) return;
    std::erase(children_, child);
  } else {
    // Checked before the child leaves its old parent, so a refusal leaves both trees as they were.
    check_can_adopt(*child);
    child->remove_from_parent();
  }
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  child->parent_ = this;
  child->set_stage(stage_);
  child->fit_parent();
  // Layout that fell due in the child before it had this parent is passed on upward now.
  if (child->layout_.due || child->layout_.due_below) mark_due_below();
  children_changed();
}

void Node::remove_from_parent() {
  if (parent_ == nullptr) return;
  // The parent's list may hold the last reference. Without this one, the erase below could destroy
  // the node while its method still runs.
  const NodePtr self = shared_from_this();
  Node& former = *std::exchange(parent_, nullptr);
  std::erase(former.children_, self);
  set_stage(nullptr);
  former.children_changed();
}

void Node::remove_children() {
  if (children_.empty()) return;
  // The list is emptied first, and the old one keeps the children alive until the loop ends.
  for (const NodePtr& child : std::exchange(children_, {})) {
    child->parent_ = nullptr;
    child->set_stage(nullptr);
  }
  children_changed();
}

void Node::check_can_adopt(const Node& child) const {
  if (child.contains(*this)) throw std::invalid_argument("a node cannot be added under itself");
  // Only a stage's root is on a stage without having a parent.
  if (child.stage_ != nullptr && child.parent_ == nullptr) {
    throw std::invalid_argument("the stage cannot be added to a node");
  }
  // The deepest level after the move: the child's own levels plus the nodes from here up to the
  // root. A child with leaves below it (2), added to a grandchild of the root (3), makes 5.
  int depth = child.levels();
  for (const Node* above = this; above != nullptr; above = above->parent_) ++depth;
  if (depth > kMaxDepth) {
    throw std::invalid_argument(fmt::format("nodes cannot be nested over {} deep", kMaxDepth));
  }
}

int Node::levels() const {
  int below = 0;
  for (const NodePtr& child : children_) below = std::max(below, child->levels());
  return below + 1;
}

void Node::set_stage(Stage* stage) {
  // A node's whole subtree shares its stage, so when the top has it already there is nothing to do
  // below.
  if (stage == stage_) return;
  stage_ = stage;
  for (const NodePtr& child : children_) child->set_stage(stage);
}

void Node::children_changed() {
  layout_.children_unplaced = has_components_;
  request_layout();
  if (parent_ != nullptr) parent_->request_layout();  // a scroll view lists its content's children
  if (stage_ != nullptr) stage_->tree_changed();
}

void Node::set_has_components(bool has) {
  has_components_ = has;
  children_changed();  // to a new component, all of them are new
}

// With "a|b" and "|", looks for "a" among the children of `start`, then for "b" among those of
// "a". An empty separator makes the whole path one name. An empty path asks for a child with an
// empty name, not for `start`.
Node* find_node(Node& start, std::string_view path, std::string_view separator) {
  Node* node = &start;
  while (node != nullptr) {
    const std::size_t end = separator.empty() ? path.npos : path.find(separator);
    node = node->child_named(path.substr(0, end));
    if (end == path.npos) break;
    path.remove_prefix(end + separator.size());
  }
  return node;
}

}  // namespace gf::engine
