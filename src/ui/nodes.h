// Nodes as the framework uses them: through the same fields and operations as any script.
#pragma once

#include "script/script.h"

namespace gf::ui {

inline script::Value child_named(script::Value node, const char* name) {
  return node["getChildByName"](name);
}

// `visit` may not change the children.
template <typename Visit>
void for_each_child(script::Value node, Visit visit) {
  // The count is read once and children are taken by index from 0, so a removal inside `visit`
  // would shift the later ones and leave the last indexes without a child.
  const script::Value child_at = node["getChildAt"];
  const int count = node["childCount"].as<int>();
  for (int i = 0; i < count; ++i) {
    const script::Scope scope(node.state());
    visit(child_at(i));
  }
}

// A missing field fails as well, and the message names the field and the type found.
inline double number(script::Value owner, const char* field) {
  const script::Scope scope(owner.state());
  const script::Value found = owner[field];
  if (!found.is_number()) script::fail("'{}' must be a number, not {}", field, found.type_name());
  return found.as<double>();
}

inline double real_width(script::Value node) {
  return node["real_width"]().as<double>();
}

inline double real_height(script::Value node) {
  return node["real_height"]().as<double>();
}

// Both sides are compared as script values. The field is read on each call but written only on a
// difference, so whatever a write sets off in the node does not happen for an equal value.
template <typename T>
void write_if_changed(script::Value node, const char* field, const T& value) {
  const script::Scope scope(node.state());
  if (node[field] != node.state().value(value)) node.set(field, value);
}

}  // namespace gf::ui
