// c_layout, c_layout_h and c_layout_v: a node's children in a grid, a row or a column. Positions
// are those of top-left corners from the node's top-left corner, so y falls down the page.
#include <algorithm>
#include <cmath>

#include "core/framework.h"
#include "ui/components/component.h"
#include "ui/components/library.h"

namespace gf::ui {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

constexpr std::uint32_t kTopLeftAnchor = 0x64640000;
constexpr int kDefaultGap = 10;

struct Size {
  double width = 0;
  double height = 0;
};

enum Alignment { kStart, kCentre, kEnd };

// How far from the start a block lies that leaves `room` free.
double aligned(double alignment, double room) {
  return alignment == double{kCentre} ? room / 2 : alignment == double{kEnd} ? room : 0;
}

double with_gaps(double total_size, double count, double gap) {
  return total_size + gap * (count - 1);
}

void move_to(Value child, double x, double y) {
  write_if_changed(child, "x", x);
  write_if_changed(child, "y", y);
}

struct Collecting {
  bool takes_hidden = false;
  bool keeps_pivot = false;
  bool keeps_anchor = false;
};

// Collects the children to place in a scratch table, and calls `place` unless there are none.
void run_pass(Table self, Collecting rule, void (*place)(Table self, Table children)) {
  const Table gf = framework(self.state());
  const auto children = gf["NewTab"]().as<Table>();
  for_each_child(node_of(self), [&](Value child) {
    if (!rule.takes_hidden && !child["visible"]) return;
    if (!rule.keeps_pivot) {
      write_if_changed(child, "pivotX", 0);
      write_if_changed(child, "pivotY", 1);
    }
    if (!rule.keeps_anchor) write_if_changed(child, "anchor", kTopLeftAnchor);
    children.append(child);
  });
  if (!children.empty()) place(self, children);
  children.clear();  // or the pool would keep the whole screen alive
  gf["ReleaseTab"](children);
}

Collecting line_rule(Table self) {
  return {.keeps_pivot = static_cast<bool>(with_default(self, "changePivot", false)),
          .keeps_anchor = static_cast<bool>(with_default(self, "changeAnchor", false))};
}

struct GridShape {
  double columns;
  double rows;
  double line_length;  // the children in one column when by_columns, in one row otherwise
  bool by_columns;
};

// Direction 0 fills columns, and any other rows. A line holds Count children when the direction
// is the constraint (columns of fixed rows, rows of fixed columns), and otherwise what the other
// count makes of them.
GridShape grid_shape(Table self, double children) {
  const double direction = number_with_default(self, "direction", 0);
  const double constraint = number_with_default(self, "constraint", 0);
  const double fixed = std::max(1.0, std::floor(number_with_default(self, "Count", 1)));
  const double other = std::ceil(children / fixed);
  const bool fixes_rows = constraint == 0;
  return {.columns = fixes_rows ? other : fixed,
          .rows = fixes_rows ? fixed : other,
          .line_length = direction == constraint ? fixed : other,
          .by_columns = direction == 0};
}

// The first child gives the pitch from line to line; within a line each takes its own size.
void place_in_grid(Table self, Table children) {
  const GridShape shape = grid_shape(self, static_cast<double>(children.size()));
  const double gap_x = number_with_default(self, "RowSpace", kDefaultGap);
  const double gap_y = number_with_default(self, "ColSpace", kDefaultGap);
  const Size cell{number(children[1], "width"), number(children[1], "height")};

  const Value node = node_of(self);
  const Size room{
      number(node, "width") - with_gaps(cell.width * shape.columns, shape.columns, gap_x),
      number(node, "height") - with_gaps(cell.height * shape.rows, shape.rows, gap_y)};
  const double left = aligned(number_with_default(self, "alignment_h", kStart), room.width) +
                      number_with_default(self, "StartSpaceX", 0);
  const double top = 0 - aligned(number_with_default(self, "alignment_v", kStart), room.height) -
                     number_with_default(self, "StartSpaceY", 0);

  int line = 0;
  int in_line = 0;
  double along = 0;
  for (const Value child : children.elements()) {
    if (shape.by_columns) {
      move_to(child, left + line * (cell.width + gap_x), top - along);
      along += number(child, "height") + gap_y;
    } else {
      move_to(child, left + along, top - line * (cell.height + gap_y));
      along += number(child, "width") + gap_x;
    }
    if (++in_line >= shape.line_length) {
      ++line;
      in_line = 0;
      along = 0;
    }
  }
}

void place_in_row(Table self, Table children) {
  const double gap = number_with_default(self, "RowSpace", kDefaultGap);
  const double vertical = number_with_default(self, "alignment_v", kStart);
  double widths = 0;
  for (const Value child : children.elements()) widths += scaled_width(child);

  const Value node = node_of(self);
  const double height = scaled_height(node);
  const double span = with_gaps(widths, static_cast<double>(children.size()), gap);
  double x = aligned(number_with_default(self, "alignment_h", kStart), scaled_width(node) - span) +
             number_with_default(self, "StartX", 0);
  for (const Value child : children.elements()) {
    move_to(child, x, 0 - aligned(vertical, height - scaled_height(child)));
    x += scaled_width(child) + gap;
  }
}

// A block that is larger than the node starts at the node's top or left edge.
void place_in_column(Table self, Table children) {
  const double gap = number(self, "ColSpace");
  Size block;
  for (const Value child : children.elements()) {
    block.width = std::max(block.width, scaled_width(child));
    block.height += scaled_height(child);
  }
  block.height = with_gaps(block.height, static_cast<double>(children.size()), gap);

  const Value node = node_of(self);
  const Size room{scaled_width(node) - block.width, scaled_height(node) - block.height};
  const double x =
      std::max(0.0, number(self, "startSpaceX") + aligned(number(self, "alignment_h"), room.width));
  double y = std::min(
      0.0, -number(self, "startSpaceY") - aligned(number(self, "alignment_v"), room.height));
  for (const Value child : children.elements()) {
    move_to(child, x, y);
    y -= scaled_height(child) + gap;
  }
}

Property horizontal_alignment() {
  return Property::choice("alignment_h", {"左", "中", "右"});
}

Property vertical_alignment() {
  return Property::choice("alignment_v", {"上", "中", "下"});
}

// The editor stores these two flags under the type "int".
Property line_flag(const char* name) {
  return {name, "int", "boolean"};
}

}  // namespace

Table open_grid(State state) {
  const script::Library grid = make_class(state, "c_layout",
                                          {Property::choice("direction", {"竖向", "横向"}),
                                           Property::choice("constraint", {"固定行数", "固定列数"}),
                                           horizontal_alignment(),
                                           vertical_alignment(),
                                           {"Count", "int"},
                                           Property::amount("RowSpace"),
                                           Property::amount("ColSpace"),
                                           Property::amount("StartSpaceX"),
                                           Property::amount("StartSpaceY"),
                                           Property::flag("containVisible")});
  grid.define("boundUpdated", [](Table self) {
    const bool takes_hidden = static_cast<bool>(with_default(self, "containVisible", false));
    run_pass(self, {.takes_hidden = takes_hidden}, place_in_grid);
  });
  return grid.table();
}

Table open_row(State state) {
  const script::Library row =
      make_class(state, "c_layout_h",
                 {horizontal_alignment(), vertical_alignment(), Property::amount("RowSpace"),
                  Property::amount("StartX"), line_flag("changePivot"), line_flag("changeAnchor")});
  row.define("boundUpdated", [](Table self) { run_pass(self, line_rule(self), place_in_row); });
  return row.table();
}

Table open_column(State state) {
  const script::Library column =
      make_class(state, "c_layout_v",
                 {horizontal_alignment(), vertical_alignment(), Property::amount("ColSpace"),
                  Property::amount("startSpaceX"), Property::amount("startSpaceY"),
                  line_flag("changePivot"), line_flag("changeAnchor")});
  column.define("boundUpdated", [](Table self) {
    for (const char* property : {"alignment_h", "alignment_v", "startSpaceX", "startSpaceY"}) {
      with_default(self, property, 0);
    }
    with_default(self, "ColSpace", kDefaultGap);
    run_pass(self, line_rule(self), place_in_column);
  });
  return column.table();
}

}  // namespace gf::ui
