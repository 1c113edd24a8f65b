// c_mintextquadsize and c_perfectsize, which size their node to its text or its children.
#include <algorithm>

#include "core/framework.h"
#include "ui/components/component.h"
#include "ui/components/library.h"

namespace gf::ui {
namespace {

using script::State;
using script::Table;
using script::Value;

// SetObjAttr writes a field only when its value changes, so refitting to the same size does not
// touch the node.
void resize(Value node, const char* field, double size) {
  core::framework(node.state())["SetObjAttr"](node, field, size);
}

double text_size(Value node, double wrap_width) {
  return node["querytextsize"](wrap_width).as<double>();
}

// With `autowidth` the width follows the unwrapped text and no minimum applies. Otherwise the node
// keeps its width and the height follows the wrapped text: with `minWidth` 40, text 25 high gives
// 40 and text 60 high gives 60.
void fit_to_text(Table self) {
  const Value node = node_of(self);
  if (self["autowidth"]) return resize(node, "width", text_size(node, 0));
  const double least_height = number_with_default(self, "minWidth", 0);  // despite its name
  resize(node, "height", std::max(least_height, text_size(node, scaled_width(node))));
}

// `size` names both the node's field and the flag that turns its fitting on.
struct Dimension {
  const char* size;
  const char* least;
  const char* extra;
  // How far a child extends from the node's top or left edge. A child's y falls going down, so it
  // is subtracted: height 20 at y -30 reaches 50, as does width 20 at x 30.
  double (*reach)(Value child);
};

constexpr Dimension kDimensions[] = {
    {"height", "minheight", "expheight",
     [](Value child) { return scaled_height(child) - number(child, "y"); }},
    {"width", "minwidth", "expwidth",
     [](Value child) { return scaled_width(child) + number(child, "x"); }},
};

// Takes the furthest reach of the visible children, raises it to the minimum, then adds the extra.
// Reaches of 50 and 80 with `minheight` 100 and `expheight` 10 give 110. With no visible child the
// extent starts from 0.
void fit_to_children(Table self) {
  const Value node = node_of(self);
  for (const Dimension& dimension : kDimensions) {
    if (!self[dimension.size]) continue;
    double extent = 0;
    for_each_child(node, [&](Value child) {
      if (child["visible"]) extent = std::max(extent, dimension.reach(child));
    });
    if (self[dimension.least]) extent = std::max(extent, number(self, dimension.least));
    resize(node, dimension.size, extent + number_with_default(self, dimension.extra, 0));
  }
}

}  // namespace

Table open_text_sizer(State state) {
  const script::Library sizer = make_class(
      state, "c_mintextquadsize", {Property::amount("minWidth"), Property::flag("autowidth")});
  sizer.define("init", [] {});
  sizer.define("update", fit_to_text);
  return sizer.table();
}

Table open_container_sizer(State state) {
  const script::Library sizer = make_class(
      state, "c_perfectsize",
      {Property::flag("height"), Property::amount("expheight"), Property::amount("minheight"),
       Property::flag("width"), Property::amount("expwidth"), Property::amount("minwidth")});
  sizer.define("boundUpdated", fit_to_children);
  return sizer.table();
}

}  // namespace gf::ui
