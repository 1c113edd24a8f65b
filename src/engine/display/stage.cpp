/*
 * Owns the root of the displayed tree, finds the node at a point and caches the list of nodes with
 * components. The search goes down from the root, turning the point into each node's own space. A
 * change of the tree raises the revision and drops the cached list, which is rebuilt when next
 * asked for.
 */
#include "engine/display/stage.h"

namespace gf::engine {
namespace {

// The far edges are left out, so of two nodes side by side only one covers their common edge.
bool covers(const Node& node, Point own) {
  return own.x >= 0 && own.x < node.width() && own.y >= 0 && own.y < node.height();
}

bool lets_through(const Node* mask, Point in_parent) {
  if (mask == nullptr) return true;
  const auto own = mask->to_parent().revert(in_parent);
  return own && covers(*mask, *own);
}

Node* topmost_at(Node& node, Point in_parent) {
  if (!node.visible() || (!node.takes_pointer() && node.children().empty())) return nullptr;
  const auto own = node.to_parent().revert(in_parent);
  // Only a mask confines its children; those of other nodes can be hit outside the node's bounds.
  if (!own || (node.is_mask() && !covers(node, *own))) return nullptr;
  // Backwards, because later children lie on top.
  for (std::size_t i = node.children().size(); i-- > 0;) {
    if (!lets_through(node.mask_of_child(i), *own)) continue;
    if (Node* hit = topmost_at(*node.children()[i], *own)) return hit;
  }
  return node.takes_pointer() && covers(node, *own) ? &node : nullptr;
}

void collect_with_components(const NodePtr& node, Stage::NodeList& found) {
  if (node->has_components()) found.push_back(node);
  for (const NodePtr& child : node->children()) collect_with_components(child, found);
}

}  // namespace

Stage::Stage() {
  root_->name = "stage";
  root_->set_stage(this);
  // With the pivot at 0 the root spans 0 to 1280 rather than -640 to 640.
  root_->change_span(Axis::X, &Span::set_pivot, 0);
  root_->change_span(Axis::Y, &Span::set_pivot, 0);
  set_size(kDefaultWidth, kDefaultHeight);
}

Stage::~Stage() {
  // Nodes that are held elsewhere outlive the stage and must not keep a pointer to it.
  root_->set_stage(nullptr);
}

void Stage::set_size(double width, double height) {
  root_->change_span(Axis::X, &Span::set_size, width);
  root_->change_span(Axis::Y, &Span::set_size, height);
}

Node* Stage::hit_test(Point point) const {
  return topmost_at(*root_, point);
}

std::shared_ptr<const Stage::NodeList> Stage::nodes_with_components() {
  if (!with_components_) {
    NodeList found;
    collect_with_components(root_, found);
    with_components_ = std::make_shared<const NodeList>(std::move(found));
  }
  return with_components_;
}

void Stage::tree_changed() {
  ++revision_;
  with_components_.reset();
}

}  // namespace gf::engine
