// What a node's script object has: fields, and operations that are called without the node.
#pragma once

#include <span>

#include "engine/nodes/node_object.h"

namespace gf::engine {

// A value from a script, with what it is for, which an error about it names.
struct Given {
  const char* purpose;
  script::Value value;

  double number() const;       // finite
  int whole() const;           // rounded, since an animation writes fractions
  std::uint32_t bits() const;  // an id or a colour
  std::string text() const;    // of a string or a number; empty for nil
};

struct NodeField {
  const char* name;
  script::Value (*read)(const NodeObject&);
  void (*write)(const NodeObject&, Given);  // null when it can only be read
};

std::span<const NodeField> node_fields();

// Each of these functions takes the node first.
void define_node_operations(const script::Library& node);
void define_animation_operations(const script::Library& node);

}  // namespace gf::engine
