// Nodes as scripts see them.
//
// Each node has one script object, a userdata whose user value is the node's own table. That holds
// a share in the node, components and other free fields under their names, and the objects of the
// parent and the children. The collector thus sees the tree, and frees one that nothing holds
// together with its components, whatever cycles they form. The way from a node to its object is a
// weak table.
#pragma once

#include "engine/display/node.h"
#include "script/script.h"

namespace gf::engine {

// Integer keys of a node's own table. Scripts reach only its string keys.
enum class OwnSlot { Share = 1, Parent, ComponentNames, SkeletonHandler, MeasuredText };

// A handle like any other: it lives no longer than the value that it was made from.
class NodeObject {
 public:
  explicit NodeObject(script::Value value);  // raises when that is no node

  static NodeObject make(script::State state, NodeKind kind);
  static NodeObject stage(script::State state);

  script::Value value() const { return value_; }
  script::State state() const { return value_.state(); }
  Node& node() const { return *node_; }
  const NodePtr& shared() const { return node_; }
  script::Table own() const { return own_; }

  // The tree is changed through these, which keep the objects' links in step with the nodes'.
  void add_child(const NodeObject& child, std::optional<std::size_t> index) const;
  void remove_from_parent() const;
  void remove_children() const;

 private:
  void unlink_from_parent() const;

  script::Value value_;
  script::Table own_;
  NodePtr node_;
};

// Nil for null, and for a node whose object has been collected.
script::Value object_of(script::State state, const Node* node);

const char* kind_name(NodeKind kind);

}  // namespace gf::engine
