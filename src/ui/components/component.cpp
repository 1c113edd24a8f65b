/*
 * Builds component classes from GF.com and wraps the framework calls that their methods share.
 * make_class appends one descriptor for each property to the new class's `prop` list, in the order
 * given, and hands the class back for methods to be defined on. The helpers after it look the
 * framework up at each call and keep no state.
 */
#include "ui/components/component.h"

#include "core/framework.h"

namespace gf::ui {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

Table describe(State state, const Property& property) {
  const Table descriptor = state.table();
  descriptor.set("name", property.name);
  descriptor.set("type", property.type);
  if (property.control != nullptr) descriptor.set("ctrl", property.control);
  // A property with neither captions nor a range gets no ctrl_arg at all.
  for (const char* caption : property.captions) descriptor.subtable("ctrl_arg").append(caption);
  if (property.range) {
    descriptor.subtable("ctrl_arg").set("min", property.range->min);
    descriptor.subtable("ctrl_arg").set("max", property.range->max);
  }
  return descriptor;
}

}  // namespace

script::Library make_class(State state, const char* name, const std::vector<Property>& properties) {
  const auto made = state.require("gf")["com"]().as<Table>();
  for (const Property& property : properties) {
    const script::Scope scope(state);
    made.subtable("prop").append(describe(state, property));
  }
  return {made, name};
}

Value node_of(Table self) {
  const Value node = self["obj"];
  // Raising here lets callers use the node without a test of their own.
  if (!node) script::fail("the component is not attached to a node");
  return node;
}

double scaled_width(Value node) {
  return framework(node.state())["GetObjRealWidth"](node).as<double>();
}

double scaled_height(Value node) {
  return framework(node.state())["GetObjRealHeight"](node).as<double>();
}

bool pointer_is_held(State state) {
  return framework(state)["MouseState"]() == 0;
}

}  // namespace gf::ui
