// A node of the display tree. Nodes live in shared pointers, and a parent owns its children.
//
// A node's own space has its origin at the node's bottom-left corner, and reaches to (width(),
// height()). Children lie in that space and are drawn after their parent, in order.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/node_content.h"
#include "engine/display/span.h"
#include "engine/display/transform.h"

namespace gf::engine {

class Node;
class Stage;
using NodePtr = std::shared_ptr<Node>;

enum class NodeKind { Entity, Quad, TextQuad, SpineQuad, ParticleSystem, Shape, Trail };
enum class Axis { X, Y };

class Node : public std::enable_shared_from_this<Node> {
 public:
  // No tree has more levels, so code may recurse over one.
  static constexpr int kMaxDepth = 200;

  explicit Node(NodeKind kind) : kind_(kind) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  NodeKind kind() const { return kind_; }

  std::string name;
  Look look;
  TextContent text;
  Mesh mesh;
  Effect effect;

  // Like a write of text.text, but a text set on a stage that records texts counts as recorded.
  void set_text(std::string shown);

  // The tree. Adding moves a node that has a parent; the index is its place afterwards. It throws
  // std::invalid_argument for a bad index, and for what would not be a tree or be too deep.
  Stage* stage() const { return stage_; }  // null while it is not on one
  Node* parent() const { return parent_; }
  const std::vector<NodePtr>& children() const { return children_; }
  Node* child_named(std::string_view child_name) const;
  bool contains(const Node& other) const;  // is it, or is above it
  void add_child(NodePtr child);
  void insert_child(NodePtr child, std::size_t index);
  void remove_from_parent();
  void remove_children();

  // The place in the parent.
  const Span& span(Axis axis) const { return spans_[static_cast<int>(axis)]; }
  void change_span(Axis axis, void (Span::*setter)(double), double value);
  double width() const { return std::max(0.0, span(Axis::X).size()); }
  double height() const { return std::max(0.0, span(Axis::Y).size()); }
  std::uint32_t anchor() const;  // top, bottom, right and left line in percent, a byte each
  void set_anchor(std::uint32_t lines);

  // About the pivot.
  double scale(Axis axis) const { return scales_[static_cast<int>(axis)]; }
  void set_scale(Axis axis, double factor);
  double rotation() const { return rotation_; }  // degrees, anticlockwise
  void set_rotation(double degrees);

  Transform to_parent() const;
  Transform to_stage() const;

  bool visible() const { return visible_; }
  void set_visible(bool visible);
  bool is_shown() const;  // on a stage, with no hidden node above it
  bool takes_pointer() const { return takes_pointer_; }
  void set_takes_pointer(bool takes);

  // A visible node with a mask code is not drawn itself. It cuts its children, and the one sibling
  // that follows it, to its rectangle.
  int mask() const { return mask_; }
  void set_mask(int code);
  bool is_mask() const { return mask_ != 0 && visible_; }
  const Node* mask_of_child(std::size_t index) const;  // the sibling that cuts it, or null

  // Only nodes with components get hooks, and only they cost anything in a frame.
  bool has_components() const { return has_components_; }
  void set_has_components(bool has);

  // Its children were added, removed or reordered since its components last placed them.
  bool has_unplaced_children() const { return layout_.children_unplaced; }

 private:
  friend class Stage;
  friend class Layout;

  struct LayoutMarks {
    bool due = false;
    bool due_below = false;
    bool children_unplaced = false;
    bool running = false;
  };

  void check_can_adopt(const Node& child) const;
  int levels() const;
  void set_stage(Stage* stage);
  void fit_parent();
  void children_changed();
  void place_changed();
  void pointer_area_changed();
  void request_layout();
  void mark_due_below();

  NodeKind kind_;
  Stage* stage_ = nullptr;
  Node* parent_ = nullptr;
  std::vector<NodePtr> children_;
  std::array<Span, 2> spans_;
  std::array<double, 2> scales_{1, 1};
  double rotation_ = 0;
  int mask_ = 0;
  bool visible_ = true;
  bool takes_pointer_ = false;
  bool has_components_ = false;
  LayoutMarks layout_;
};

inline NodePtr make_node(NodeKind kind) {
  return std::make_shared<Node>(kind);
}

// The node that the names of a path lead to from `start`, or null.
Node* find_node(Node& start, std::string_view path, std::string_view separator);

}  // namespace gf::engine
