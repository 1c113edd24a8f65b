// c_slider: a bar that shows a share. Its owner writes `Percent`; the pointer does not move it.
#include "ui/components/component.h"
#include "ui/components/library.h"

namespace gf::ui {
namespace {

using script::State;
using script::Table;
using script::Value;

constexpr int kFull = 100;
// The direction constants are places in the `Direction` choices given in open_slider, counted from
// 0, so the order of that list matters.
constexpr int kLeftToRight = 0;
constexpr int kRightToLeft = 1;
constexpr double kHandleInset = 8;
constexpr int kPlainImageOffset = 127;

// `part` is "handle", "fill" or "background", which a slider need not have.
template <typename T>
void write_part(Table self, const char* part, const char* field, const T& value) {
  if (const Value node = self[part]) node.set(field, value);
}

// The parts are looked up before `Percent` is written, because the functions that show it skip a
// part that has not been found. A slider without a `Percent` starts at 0.
void init(Table self) {
  const Value node = node_of(self);
  self.set("handle", child_named(node, "Handle"));
  self.set("fill", child_named(node, "Fill"));
  self.set("background", child_named(node, "Background"));
  node.set("mouseEnabled", true);
  write_part(self, "handle", "mouseEnabled", true);
  self.set("Percent", self["Percent"].value_or(self.state().value(0)));
}

double percent_of(Table self) {
  return self["Percent"].is_nil() ? 0 : number(self, "Percent");
}

// The launcher's form draws the share as given and always through `anchorR`, so 150 would give an
// anchor of 1.5.
void show_percent_unclamped(Table self) {
  const double percent = percent_of(self);
  write_part(self, "fill", "visible", percent != 0);
  write_part(self, "fill", "anchorR", percent / kFull);
}

void show_percent(Table self) {
  const double percent = percent_of(self);
  // An amount out of range is replaced by the nearer bound, 130 by 100 and -5 by 0, and this call
  // returns without drawing it.
  if (percent < 0 || percent > kFull) return self.set("Percent", percent < 0 ? 0 : kFull);

  const double share = percent / kFull;
  const Value direction = self["Direction"];
  write_part(self, "fill", "visible", percent != 0);
  // The fill is stretched by moving the anchor on its far side: 25 puts `anchorR` at 0.25. A
  // slider without a direction is treated as left to right.
  if (direction.is_nil() || direction == kLeftToRight) write_part(self, "fill", "anchorR", share);
  if (direction == kRightToLeft) write_part(self, "fill", "anchorL", share);
  if (self["isErase"]) {
    // The handle's x is zero or less and runs with the share: on a node 200 wide, 25 percent gives
    // -200 * 0.75 - 8 = -158, and 100 percent gives -8.
    write_part(self, "handle", "x", -number(node_of(self), "width") * (1 - share) - kHandleInset);
  }
}

void show_erase_mode(Table self) {
  const int offset = self["isErase"] ? 0 : kPlainImageOffset;
  write_part(self, "fill", "imgX", offset);
  write_part(self, "fill", "imgY", offset);
}

// A positive distance lowers the handle's x and narrows the fill by the same amount, so the two
// stay together: x 100 and width 120 with a distance of 15 become 85 and 105. `Percent` is not
// changed.
void move_handle(Table self, double distance) {
  if (const Value handle = self["handle"]) handle.set("x", number(handle, "x") - distance);
  if (const Value fill = self["fill"]) fill.set("width", number(fill, "width") - distance);
}

}  // namespace

Table open_slider(State state, Edition edition) {
  const bool is_library = edition == Edition::Library;
  std::vector<Property> properties{
      Property::amount("Percent", {{0, kFull}}),
      Property::choice("Direction",
                       {"Left To Right", "Right To Left", "Bottom To Top", "Top To Bottom"}),
      Property::image("Background"), Property::image("Fill"), Property::image("Handle")};
  // The property and its setter below belong together and exist only in the library edition, so
  // the launcher's class has neither.
  if (is_library) properties.push_back(Property::flag("isErase"));

  const script::Library slider =
      make_class(state, is_library ? "c_slider" : "launcher/c_slider", properties);
  slider.define("init", init);
  slider.define("set_Percent", is_library ? show_percent : show_percent_unclamped);
  slider.define("set_Background",
                [](Table self) { write_part(self, "background", "img", self["Background"]); });
  slider.define("set_Fill", [](Table self) { write_part(self, "fill", "img", self["Fill"]); });
  slider.define("setHandlePosition", move_handle);
  if (is_library) slider.define("set_isErase", show_erase_mode);
  return slider.table();
}

}  // namespace gf::ui
