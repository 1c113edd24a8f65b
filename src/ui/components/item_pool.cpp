#include "ui/components/item_pool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/framework.h"
#include "ui/components/component.h"

namespace gf::ui::pool {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

constexpr int kNode = 1;
constexpr int kShowsItem = 2;
constexpr int kDefaultItemCount = 20;

// Item numbers are read as 32 bits, so that no sum of them overflows.
Integer item_of(Value entry) {
  return entry["_index"].as<int>();
}

Table entries_of(Table self) {
  return self["allChild"].as<Table>();
}

void hide_node(Value node) {
  node.set("visible", false);
}

void fill(Table self, Value entry) {
  if (const Value function = self["fun"]) function(entry[kNode], entry["_index"]);
}

void reveal(Value entry) {
  entry[kNode].set("visible", true);
  entry.set(kShowsItem, true);
}

void show(Table self, Value entry) {
  fill(self, entry);
  reveal(entry);
}

void hide(Table self, Value entry) {
  entry.set(kShowsItem, false);
  if (const Value function = self["disvisiblefun"]) {
    function(entry[kNode], entry["_index"]);
  } else {
    hide_node(entry[kNode]);
  }
}

bool has_item(Table self, Value entry) {
  return static_cast<double>(item_of(entry)) <= item_count(self);
}

// A node that has moved to the other end is filled whatever its item, and then shown or hidden,
// since the list may have shrunk or grown since it was last filled.
void fill_moved(Table self, Value entry) {
  fill(self, entry);
  has_item(self, entry) ? reveal(entry) : hide(self, entry);
}

// Rows run down the page and columns to the right; the pool treats both alike.
struct Direction {
  const char* coordinate;
  double onward;  // the sign of a step from one line to the next
  double (*size)(Value node);
  bool leaves_at_the_edge;  // a row goes once it and its gap are out of sight, a column only beyond
};
constexpr Direction kRows{"y", -1, real_height, true};
constexpr Direction kColumns{"x", 1, real_width, false};

struct Sorted {
  double distance;
  Integer item;
  Integer place;  // in allChild
};

std::vector<Sorted> sort_entries(Table entries, const Direction& direction) {
  std::vector<Sorted> sorted;
  for (const Value entry : entries.elements()) {
    sorted.push_back({direction.onward * number(entry[kNode], direction.coordinate), item_of(entry),
                      std::ssize(sorted) + 1});
  }
  std::ranges::stable_sort(sorted, {},
                           [](const Sorted& s) { return std::pair(s.distance, s.item); });

  const script::Values before = entries.unpack(1, std::ssize(sorted));
  for (Integer i = 0; i < std::ssize(sorted); ++i) {
    entries.raw_set(i + 1, before[static_cast<int>(sorted[i].place - 1)]);
  }
  return sorted;
}

script::Results group(State state, Table self, std::string_view coordinate) {
  const Direction& direction = coordinate == "x" ? kColumns : kRows;
  const Table entries = entries_of(self);
  const std::vector<Sorted> sorted = sort_entries(entries, direction);
  if (sorted.empty()) script::fail("the item pool is empty: the content needs item nodes");

  const Table lines = state.table();
  double gap = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const script::Scope scope(state);
    if (i == 0 || sorted[i].distance != sorted[i - 1].distance) {
      lines.append(state.table());
      if (lines.size() == 2) {
        gap = sorted[i].distance - sorted[0].distance - direction.size(entries[1][kNode]);
      }
    }
    lines[lines.size()].as<Table>().append(entries[i + 1]);
  }

  const Integer line_length = lines[1].length();
  self.set("layer_child", lines);
  self.set("firstIndex", sorted.front().item);
  self.set("lastIndex", sorted.back().item);
  self.set("space", gap);
  self.set("layer", line_length);
  self.set("visibleChildCount", std::ssize(sorted) - line_length);
  return state.results(lines, sorted.front().item, sorted.back().item, gap);
}

void move_first_line_to_end(Table self, Table lines, int last_item) {
  Integer item = last_item;
  for (const Value entry : lines[1].elements()) {
    entry.set("_index", ++item);
    self["content"]["addChild"](entry[kNode]);
    fill_moved(self, entry);
  }
}

void move_last_line_to_start(Table self, Table lines, int first_item) {
  const Integer line_length = lines[1].length();
  Integer place = 0;
  for (const Value entry : lines[lines.size()].elements()) {
    entry.set("_index", first_item - line_length + place);
    self["content"]["addChildAt"](entry[kNode], place++);
    fill_moved(self, entry);
  }
}

// How far the content has scrolled past the start of its first line.
double offset_of(Value content, const Direction& direction) {
  return -direction.onward * number(content, direction.coordinate);
}

void scroll_to(Value content, const Direction& direction, double offset) {
  content.set(direction.coordinate, 0 - direction.onward * offset);  // 0 - keeps a zero positive
}

// The pool's lines along a direction, grouped afresh: a move changes them.
struct Lines {
  Table list;
  Integer first_item;
  Integer last_item;
  double gap;

  double pitch(const Direction& direction, Integer line) const {
    return direction.size(list[line][1][kNode]) + gap;
  }
};

Lines group_along(Table self, const Direction& direction) {
  const script::Values grouped = self["preProcessSuper"].call_for_all(self, direction.coordinate);
  return {grouped[0].as<Table>(), grouped[1].as<Integer>(), grouped[2].as<Integer>(),
          grouped[3].as<double>()};
}

// Whether the first line and its gap have left the window: a row as soon as they are out of
// sight, a column only beyond that.
bool has_left(const Direction& direction, double offset, double pitch) {
  return pitch > 0 && (direction.leaves_at_the_edge ? offset >= pitch : offset > pitch);
}

// Moves the line that has left the window at one end to the other, and the content back by as
// much, so that nothing jumps on screen. Answers whether the content still lies beyond a line.
bool recycle_one_line(Table self, const Direction& direction) {
  const Value content = self["content"];
  const Lines lines = group_along(self, direction);
  const double offset = offset_of(content, direction);

  const double first = lines.pitch(direction, 1);
  if (static_cast<double>(lines.last_item) < item_count(self) &&
      has_left(direction, offset, first)) {
    call_method(self, "super_start2tail", lines.list, lines.last_item);
    scroll_to(content, direction, offset - first);
    return has_left(direction, offset - first, first);
  }
  const double last = lines.pitch(direction, lines.list.size());
  if (lines.first_item > 1 && last > 0 && offset < 0) {
    call_method(self, "super_tail2start", lines.list, lines.first_item);
    scroll_to(content, direction, offset + last);
    return offset + last < 0;
  }
  return false;
}

// A move of many lines, such as a fast drag back, recycles each line that it has passed.
void recycle_along(Table self, const Direction& direction) {
  for (bool beyond = true; beyond;) {
    const script::Scope scope(self.state());
    beyond = recycle_one_line(self, direction);
  }
  // Back at the first item, no gap opens before it.
  const Value content = self["content"];
  if (shows_first_item(self) && offset_of(content, direction) < 0) scroll_to(content, direction, 0);
}

void recycle(Table self) {
  if (self["Vertical"]) recycle_along(self, kRows);
  if (self["Horizontal"]) recycle_along(self, kColumns);
}

void check_rows_are_full(Table self) {
  const auto length = self["layer"].as<Integer>();
  for (const Value row : self["layer_child"].elements()) {
    if (row.length() != length) {
      script::fail("the item pool is ragged: its first row has {} nodes and another {}", length,
                   row.length());
    }
  }
}

void set_up(Table self) {
  if (!self["_dataNum"]) script::fail("the item pool has no item count: call setDataNum first");
  call_method(self, "getAllChildren");
  const Table entries = entries_of(self);
  for (Integer i = entries.size(); i > 0; --i) {
    const script::Scope scope(self.state());
    if (!has_item(self, entries[i])) hide(self, entries[i]);
  }
  for (const Value entry : entries.elements()) {
    if (has_item(self, entry)) show(self, entry);
  }
  self["content"].set("y", 0);
  call_method(self, "preProcessSuper", "y");
  check_rows_are_full(self);
  call_method(self, "updateSlider");
}

// The rows of the whole list, and the window's place in it: how far its top edge lies below item
// 1's.
struct ListPlace {
  double rows;
  double place;
  double last_place;  // with the last item at the window's bottom, or 0 for a short list
};

// Needs the rows just grouped.
ListPlace list_place(Table self, const Lines& lines) {
  const auto row_length = static_cast<double>(lines.list[1].length());
  return {.rows = std::ceil(item_count(self) / row_length),
          .place = static_cast<double>(lines.first_item - 1) / row_length * lines.pitch(kRows, 1) +
                   offset_of(self["content"], kRows),
          .last_place = std::max(0.0, list_height(self) - real_height(self["mask"]))};
}

// A list that has shrunk past the window is shown from its end again, or from its top when it is
// shorter than the window. The pool is numbered for the place as a scroll to it would have left it,
// so that a list that has grown at its end goes on at the next move.
void keep_in_range(Table self) {
  const Lines lines = group_along(self, kRows);
  const double pitch = lines.pitch(kRows, 1);
  if (!(pitch > 0)) return;
  const ListPlace list = list_place(self, lines);
  const double place = std::clamp(list.place, 0.0, list.last_place);
  const auto pool_rows = static_cast<double>(lines.list.size());
  const double first_row =
      std::min(std::floor(place / pitch), std::max(0.0, list.rows - pool_rows));

  const auto row_length = lines.list[1].length();
  auto item = static_cast<Integer>(first_row) * row_length;
  for (const Value row : lines.list.elements()) {
    for (const Value entry : row.elements()) entry.set("_index", ++item);
  }
  scroll_to(self["content"], kRows, place - first_row * pitch);
}

void refill(Table self) {
  const bool in_rows = scrolls_rows(self);
  if (in_rows) keep_in_range(self);
  for (const Value entry : entries_of(self).elements()) {
    has_item(self, entry) ? show(self, entry) : hide(self, entry);
  }
  if (in_rows) {
    call_method(self, "preProcessSuper", "y");
    call_method(self, "updateSlider");
  }
}

auto storing(const char* field) {
  return [field](Table self, Value value) { self.set(field, value); };
}

}  // namespace

void set_defaults(Table self) {
  const Table named = self.state().named_functions();
  self.set("_dataNum", kDefaultItemCount);
  self.set("fun", named.raw("item_pool.fill_nothing"));
  self.set("disvisiblefun", named.raw("item_pool.hide"));
}

void define_methods(const script::Library& scroll_view) {
  const script::Library defaults = core::internals(scroll_view.table().state(), "item_pool");
  defaults.define("fill_nothing", [] {});
  defaults.define("hide", hide_node);

  scroll_view.define("setDataFun", storing("fun"));
  scroll_view.define("setDisvisibleFun", storing("disvisiblefun"));
  scroll_view.define("setDataNum", storing("_dataNum"));
  scroll_view.define("initUI", set_up);
  scroll_view.define("updateUI", refill);
  scroll_view.define("preProcessSuper", group);
  scroll_view.define("super_start2tail", move_first_line_to_end);
  scroll_view.define("super_tail2start", move_last_line_to_start);
  scroll_view.define("moveChlidPosition", recycle);
}

double item_count(Table self) {
  return self["_dataNum"] ? number(self, "_dataNum") : 0;
}

// Any entry may be the one: the list is in order only until a row has been recycled.
bool shows_first_item(Table self) {
  for (const Value entry : entries_of(self).elements()) {
    if (item_of(entry) == 1) return true;
  }
  return false;
}

double row_height(Table self) {
  return real_height(self["layer_child"][1][1][kNode]);
}

double filled_height(Table self) {
  if (self["layer_child"].length() <= 1) return 0;
  const double rows = std::ceil(number(self, "lastIndex") / number(self, "layer"));
  return rows_height(rows, row_height(self), number(self, "space"));
}

double list_height(Table self) {
  const double rows = std::ceil(item_count(self) / number(self, "layer"));
  return std::max(0.0, rows_height(rows, row_height(self), number(self, "space")));
}

double items_bottom(Table self) {
  const double row_length = number(self, "layer");
  const double rows_before = (number(self, "firstIndex") - 1) / row_length;
  const double rows = std::clamp(std::ceil(item_count(self) / row_length) - rows_before, 0.0,
                                 static_cast<double>(self["layer_child"].length()));
  return std::max(0.0, rows_height(rows, row_height(self), number(self, "space")));
}

std::optional<Handle> scrollbar_handle(Table self) {
  const double y = number(self["content"], "y");
  const double window = real_height(self["mask"]);
  const bool fits = scrolls_rows(self) ? list_height(self) <= window
                                       : number(self, "visibleChildCount") >= item_count(self);
  if (fits && y == 0) return std::nullopt;

  const Table entries = entries_of(self);
  Integer lowest = item_of(entries[1]);
  Integer highest = lowest;
  for (const Value entry : entries.elements()) {
    lowest = std::min(lowest, item_of(entry));
    highest = std::max(highest, item_of(entry));
  }
  self.set("minindex", lowest);
  self.set("reallymaxindex", highest);
  return handle_for({.item_count = item_count(self),
                     .lowest_item = static_cast<double>(lowest),
                     .highest_item = static_cast<double>(highest),
                     .row_length = number(self, "layer"),
                     .row_height = real_height(entries[1][kNode]),
                     .gap = number(self, "space"),
                     .y = y},
                    window);
}

}  // namespace gf::ui::pool
