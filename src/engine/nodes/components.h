// Component instances on their nodes, and the hooks that the engine calls on them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/nodes/node_object.h"

namespace gf::engine {

inline bool is_component_name(std::string_view field) {
  return field.starts_with("c_");
}

// The global `com_map`: instance to node, weak on both sides.
script::Table component_map(script::State state);

// Writes a component field: detaches the instance that it held, and attaches a new one.
void store_component(const NodeObject& object, script::Value name, script::Value instance);

std::optional<std::string> name_of_component(const NodeObject& object, script::Value instance);

// Calls the method on each component that has it, in the order of attachment. An error goes to the
// caller.
void call_components(const NodeObject& object, const char* method, script::Values args);

// The same on the engine's behalf: an error is reported, and the next component is called.
void run_component_hooks(script::State state, const Node& node, const char* hook,
                         script::Values args);

// Runs `boundUpdated` wherever it is due, from `top` down.
void lay_out(script::State state, Node& top);

}  // namespace gf::engine
