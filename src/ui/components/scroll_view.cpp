// c_scrollview: a window (the child "mask") over a larger node ("content"), which is moved by
// dragging it, by the wheel, and by the handle of a scrollbar ("slider").
#include <algorithm>
#include <cmath>

#include "core/framework.h"
#include "ui/components/component.h"
#include "ui/components/item_pool.h"
#include "ui/components/library.h"

namespace gf::ui {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

// A press that moves less is meant for what lies in the content.
constexpr double kDragThreshold = 10;

double content_y(Table self) {
  return number(self["content"], "y");
}

// How much higher than the window the content is.
double overhang(Table self) {
  // This is also the greatest y to which the content can be scrolled: 1000 in a window of 400
  // gives 600. It is zero or negative when the content fits.
  return real_height(self["content"]) - real_height(self["mask"]);
}

Point pointer_reading(State state, const char* function) {
  const script::Values point = framework(state)[function].call_for_all();
  return {point[0].as<double>(), point[1].as<double>()};
}

void take_focus(Table self) {
  framework(self.state())["SetFocus"](node_of(self));
}

bool can_move(Table self) {
  return static_cast<bool>(call_method(self, "needSetPosition"));
}

void move_by(Table self, double x, double y) {
  const script::Scope scope(self.state());
  call_method(self, "setChildPosition", x, y);
}

// The mask and the content are required and their absence fails the script; the slider is
// optional, and the scrollbar code checks for it. The children are listed last, as list_children
// reads the `content` field set here.
void init(Table self) {
  const Value node = node_of(self);
  node.set("mouseEnabled", true);
  self.set("state", "normal");
  for (const char* name : {"mask", "content", "slider"}) self.set(name, child_named(node, name));
  if (!self["mask"] || !self["content"]) {
    script::fail("a scroll view needs the children 'mask' and 'content'");
  }
  if (const Value slider = self["slider"]) {
    self.set("slider_bg", child_named(slider, "背景"));
    self.set("slider_bt", child_named(slider, "按钮"));
  }
  if (pool::is_used(self)) pool::set_defaults(self);
  self.set("needAutoMove", true);
  self.set("visibleChildCount", 0);
  call_method(self, "getAllChildren");
}

// Replaces the whole of `allChild` with one list per child, numbered from 1 in `_index`.
// move_clamped refuses to move while this table is empty, so a plain view has to be listed again
// when its children change, as lay_out does.
Table list_children(State state, Table self) {
  const Table entries = state.table();
  for_each_child(self["content"], [&](Value child) {
    const Table entry = state.list(child, true);
    entry.set("_index", entries.size() + 1);
    entries.append(entry);
  });
  self.set("allChild", entries);
  return entries;
}

// The gate for drags and the wheel. A scrolled position counts as room even when everything now
// fits, so that content that has shrunk can be brought back. For example, 300 of content at y 50
// in a window of 400 has an overhang of -100, but the library edition still answers true; the
// launcher edition does not.
bool has_room_to_move(Table self, Edition edition) {
  if (pool::is_used(self)) {
    // A pool taller than the window and a row holds more items than the window shows, so it is the
    // items' height that tells.
    const bool is_tall =
        pool::scrolls_rows(self) && pool::list_height(self) > real_height(self["mask"]);
    return pool::item_count(self) > number(self, "visibleChildCount") || content_y(self) > 0 ||
           is_tall;
  }
  return (self["Vertical"] && overhang(self) > 0) ||
         (edition == Edition::Library && content_y(self) > 0) ||
         (self["Horizontal"] && real_width(self["content"]) > real_width(self["mask"]));
}

// clamp_move compares this with the window's height to tell whether the content has become too
// short to scroll any further down.
double filled_height(Table self) {
  return pool::is_used(self) && pool::is_grouped(self) ? pool::filled_height(self)
                                                       : real_height(self["content"]);
}

// Adds as much of x and y to the content's position as the bounds allow. With 1000 of content in a
// window of 400 at y 550, a move of 100 is cut to 1000 - 550 - 400 = 50 and ends at 600. Each axis
// is written only if its flag is on.
void move_clamped(Table self, double x, double y) {
  if (self["allChild"].length() == 0) return;
  const Value content = self["content"];
  const Value window = self["mask"];
  // A pool's rows past the last item are empty, though they may not have been laid out yet.
  double content_height = real_height(content);
  if (pool::is_used(self) && pool::scrolls_rows(self)) {
    content_height = std::min(content_height, pool::items_bottom(self));
  }
  // The right edge of the window limits x: for a window at x 0 that is 400 wide and content 1000
  // wide, x goes down to -600. Once a pool has recycled its first row, `holds_start` is false and
  // the content is no longer stopped at y 0, because there are earlier rows to come back to.
  const ScrollBounds bounds{.position = {number(content, "x"), number(content, "y")},
                            .content_width = real_width(content),
                            .content_height = content_height,
                            .filled_height = call_method(self, "getContentRealHeight").as<double>(),
                            .window_right = number(window, "x") + real_width(window),
                            .window_height = real_height(window),
                            .holds_start = !pool::is_used(self) || pool::shows_first_item(self)};
  const Point move = clamp_move(bounds, {x, y});
  if (self["Vertical"]) write_if_changed(content, "y", bounds.position.y + move.y);
  if (self["Horizontal"]) write_if_changed(content, "x", bounds.position.x + move.x);
  if (pool::is_used(self)) call_method(self, "moveChlidPosition");
  // Has to follow the writes above, since it judges the end by the content's new y.
  call_method(self, "isCanAutoMove");
}

// Being within 1 of the end counts as being there: with an overhang of 600, y 599.5 keeps
// `needAutoMove` on and y 590 turns it off. Someone who has scrolled away is therefore not pulled
// back by lay_out until a move returns to the end.
void note_whether_at_end(Table self) {
  self.set("needAutoMove", std::abs(overhang(self) - content_y(self)) < 1);
}

// Without a handle the slider is hidden and its button keeps its last place and size. The button's
// y falls as the content's y grows: 1000 of content at y 300 in a window of 400 gives y -120 and
// height 160.
void show_handle(Table self, std::optional<Handle> handle) {
  write_if_changed(self["slider"], "visible", handle && self["Vertical"]);
  const Value button = self["slider_bt"];
  if (!handle || !button) return;
  write_if_changed(button, "y", handle->y);
  write_if_changed(button, "height", handle->height);
}

void update_scrollbar(Table self) {
  if (!self["slider"]) return;
  if (self["hideSlider"]) {
    show_handle(self, std::nullopt);
  } else if (!pool::is_used(self)) {
    const auto handle =
        handle_for(content_y(self), real_height(self["content"]), real_height(self["mask"]));
    // Content that fits would get a handle as high as its track or higher, so the slider is hidden
    // instead.
    show_handle(self, overhang(self) > 0 ? handle : std::nullopt);
  } else if (pool::is_grouped(self)) {
    show_handle(self, pool::scrollbar_handle(self));
  } else if (!self["Vertical"]) {
    show_handle(self, std::nullopt);
  }
}

// Growing content stays at its end if it was there before, because `needAutoMove` still holds the
// answer from the last move, or true from init. The y is written directly, not through
// setChildPosition, so this leaves the flag as it was. Content that fits goes to 0.
void lay_out(Table self) {
  if (!pool::is_used(self)) call_method(self, "getAllChildren");
  call_method(self, "updateSlider");
  if (self["autoMove"] && self["needAutoMove"] && self["Vertical"]) {
    write_if_changed(self["content"], "y", std::max(0.0, overhang(self)));
  }
}

// A pool recycles one row in a move, so it goes a long way in steps of half a row.
void drag_scrollbar(Table self, double pointer_move) {
  // The handle is to the window as the window is to the content, so this ratio turns handle
  // distance into content distance. With a window of 400 and a handle of 160, a reading of 16
  // moves the content by 40.
  const double distance = pointer_move / real_height(self["slider_bt"]) * real_height(self["mask"]);
  // A button of height 0 makes the division infinite or NaN, and an infinite distance would never
  // finish in the loop below.
  if (!std::isfinite(distance)) return;
  const double step =
      pool::is_used(self) && pool::is_grouped(self) ? pool::row_height(self) / 2 : 0;
  double rest = std::abs(distance);
  // With rows of 60 the step is 30, so a distance of -100 becomes three moves of -30 and a last
  // one of -10. The sign is put back by copysign, as the counting is done on the absolute value.
  if (step > 0 && rest > step) {
    const double steps = std::floor(rest / step);
    for (double done = 0; done < steps; ++done) move_by(self, 0, std::copysign(step, distance));
    rest -= steps * step;
  }
  move_by(self, 0, std::copysign(rest, distance));
}

void pointer_moved(State state, Table self, Edition edition) {
  if (self["ignore"] || !can_move(self)) return;
  const Point back = pointer_reading(state, "MouseDelta");
  // A drag of the handle comes before a drag of the content. The reading keeps its sign here and
  // is negated for the content below, since handle and content travel in opposite directions.
  if (self["slider_y"]) return drag_scrollbar(self, back.y);
  if (self["state"] != "down") return;

  if (edition == Edition::Library) {
    const auto [x, y] = pointer_reading(state, "MouseDownDelta");
    // Compares squares to spare a root: an offset of (6, 7) gives 85 and is still a press, while
    // (6, 8) gives 100 and starts the drag. The focus is taken only after this test, so a mere
    // press is left to the content.
    if (x * x + y * y < kDragThreshold * kDragThreshold) return;
    take_focus(self);
  }
  move_by(self, -back.x, -back.y);
}

void pointer_pressed(State state, Table self, Value target, Edition edition) {
  if (self["ignore"]) return;
  // The scrollbar is thin and lies outside the node: without the focus its drag would slip off.
  const bool on_handle = target && target == self["slider_bt"];
  if (on_handle || (edition == Edition::Launcher && can_move(self))) take_focus(self);
  // pointer_moved only asks whether `slider_y` is set, which is what marks a drag of the handle
  // until end_drag clears it.
  if (on_handle) self.set("slider_y", pointer_reading(state, "MousePos").y);
  self.set("state", "down");
}

void end_drag(Table self) {
  self.set("slider_y", script::nil);
  self.set("state", "up");
}

void pointer_released(State state, Table self) {
  framework(state)["SetFocus"]();
  end_drag(self);
}

// Turning up lowers y, towards the top, and turning down raises it, by `Sensitivity` each time. A
// view without a `Sensitivity` does not answer the wheel.
auto turning_wheel(int sign) {
  return [sign](Table self) {
    if (self["Sensitivity"] && can_move(self)) move_by(self, 0, sign * number(self, "Sensitivity"));
  };
}

void define_pointer_hooks(const script::Library& view, Edition edition) {
  view.define("mouseDown", [edition](State state, Table self, Value target) {
    pointer_pressed(state, self, target, edition);
  });
  view.define("mouseMove",
              [edition](State state, Table self) { pointer_moved(state, self, edition); });
  view.define("mouseUp", pointer_released);
  view.define("mouseWheelUp", turning_wheel(-1));
  view.define("mouseWheelDown", turning_wheel(1));

  // The release may go to another node.
  view.define("update", [](State state, Table self) {
    // Without this a release elsewhere would leave `slider_y` set, and later pointer moves would
    // go on dragging the scrollbar.
    pointer_is_held(state) ? self.set("state", "down") : end_drag(self);
  });
  view.define("setIgnored", [](Table self, Value ignored) {
    self.set("ignore", ignored);
    // Only an explicit false ends the drag and gives up the focus; nil merely clears the flag.
    if (ignored.is_false()) call_method(self, "mouseUp");
  });
}

}  // namespace

Table open_scroll_view(State state, Edition edition) {
  const script::Library view = make_class(
      state, edition == Edition::Library ? "c_scrollview" : "launcher/c_scrollview",
      {Property::flag("Horizontal"), Property::flag("Vertical"),
       Property::amount("Sensitivity", {{0, 100}}), Property::choice("type", {"普通版", "优化版"}),
       Property::flag("autoMove"), Property::flag("hideSlider")});
  view.define("init", init);
  view.define("boundUpdated", lay_out);
  view.define("getAllChildren", list_children);
  // These names are also how the functions above reach one another through call_method, so a
  // renamed method needs its calls renamed too.
  view.define("needSetPosition", [edition](Table self) { return has_room_to_move(self, edition); });
  view.define("getContentRealHeight", filled_height);
  view.define("setChildPosition", move_clamped);
  view.define("isCanAutoMove", note_whether_at_end);
  view.define("updateSlider", update_scrollbar);
  define_pointer_hooks(view, edition);
  pool::define_methods(view);
  return view.table();
}

}  // namespace gf::ui
