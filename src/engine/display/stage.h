#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/node.h"

namespace gf::engine {

// The root of what is on screen. Its space is the design size, with (0, 0) at the bottom left.
class Stage {
 public:
  static constexpr double kDefaultWidth = 1280;
  static constexpr double kDefaultHeight = 720;

  Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;
  ~Stage();

  Node& root() const { return *root_; }
  double width() const { return root_->width(); }
  double height() const { return root_->height(); }
  void set_size(double width, double height);

  int size_mode = 1;  // only kept: every mode shows the whole stage, scaled and centred
  bool records_texts = false;

  // The topmost visible node that takes the pointer at a point of the stage, or null.
  Node* hit_test(Point point) const;

  // Grows whenever hit_test might answer differently.
  std::uint64_t revision() const { return revision_; }

  // The nodes with components, parents first. A change of the tree leaves a list that was handed
  // out as it is.
  using NodeList = std::vector<std::weak_ptr<Node>>;
  std::shared_ptr<const NodeList> nodes_with_components();

 private:
  friend class Node;
  void place_changed() { ++revision_; }
  void tree_changed();

  NodePtr root_ = make_node(NodeKind::Entity);
  std::uint64_t revision_ = 0;
  std::shared_ptr<const NodeList> with_components_;
};

}  // namespace gf::engine
