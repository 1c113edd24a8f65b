// The scroll view's type 1: a fixed pool of nodes, the content's children, shows a longer list. A
// row that has left the window at one end is refilled and moved to the other end of the child
// order, where the content's layout then places it.
//
// Each function takes the scroll view's instance. An entry of its `allChild` is {node, whether it
// shows an item, _index = the item's number}.
#pragma once

#include "script/script.h"
#include "ui/components/scroll_geometry.h"

namespace gf::ui::pool {

inline bool is_used(script::Table self) {
  return self["type"] == 1;
}

inline bool is_grouped(script::Table self) {
  return static_cast<bool>(self["layer"]);
}

// A pool that has been grouped in rows, which scroll up and down only.
inline bool scrolls_rows(script::Table self) {
  return self["Vertical"] && !self["Horizontal"] && is_grouped(self);
}

void set_defaults(script::Table self);
void define_methods(const script::Library& scroll_view);

double item_count(script::Table self);
bool shows_first_item(script::Table self);

// These need a pool that has been grouped.
double row_height(script::Table self);
double filled_height(script::Table self);
// For a pool that scrolls_rows(): the whole list laid out, and the part of it that the pool holds,
// from its top to the bottom of its last row that shows an item.
double list_height(script::Table self);
double items_bottom(script::Table self);
std::optional<Handle> scrollbar_handle(script::Table self);

}  // namespace gf::ui::pool
