// What the library's components are written with. An instance is a script table that games read and
// write, and its methods call each other through it, so that a game can replace any of them.
#pragma once

#include <optional>
#include <vector>

#include "script/script.h"
#include "ui/nodes.h"

namespace gf::ui {

// A property as the UI editor shows it.
struct Property {
  struct Range {
    int min;
    int max;
  };

  const char* name;
  const char* type;
  const char* control = nullptr;
  std::vector<const char*> captions;
  std::optional<Range> range;

  static Property flag(const char* name) { return {name, "boolean", "boolean"}; }
  static Property amount(const char* name, std::optional<Range> range = std::nullopt) {
    return {name, "int", "dragint", {}, range};
  }
  static Property choice(const char* name, std::vector<const char*> captions) {
    return {name, "int", "combo_idx", std::move(captions)};
  }
  static Property image(const char* name) { return {name, "hex", "image"}; }
  static Property color(const char* name) { return {name, "hex", "color"}; }
  static Property audio(const char* name) { return {name, "hex", "audio"}; }
};

// A new class from GF.com with its `prop` list, for defining methods on.
script::Library make_class(script::State state, const char* name,
                           const std::vector<Property>& properties);

// The instance's node; raises when it has none.
script::Value node_of(script::Table self);

template <typename... Args>
script::Value call_method(script::Table self, const char* method, const Args&... args) {
  return self[method](self, args...);
}

// A property that is unset gets its default stored.
template <typename T>
script::Value with_default(script::Table self, const char* property, T fallback) {
  if (self[property].is_nil()) self.set(property, fallback);
  return self[property];
}

inline double number_with_default(script::Table self, const char* property, int fallback) {
  with_default(self, property, fallback);
  return number(self, property);
}

// With the node's scale: GF.GetObjRealWidth and GF.GetObjRealHeight.
double scaled_width(script::Value node);
double scaled_height(script::Value node);

bool pointer_is_held(script::State state);

}  // namespace gf::ui
