// The arithmetic of a scroll view. The content's y is 0 at the top and grows as it is scrolled
// down; its x is 0 at the left and falls as it is scrolled to the right.
#pragma once

#include <optional>

#include "engine/display/transform.h"

namespace gf::ui {

using engine::Point;

struct ScrollBounds {
  Point position;
  double content_width;
  double content_height;
  double filled_height;  // of an item pool: as far as the items that it has reached
  double window_right;
  double window_height;
  bool holds_start;  // false when an item pool has recycled its first row
};

// The part of a move that keeps the content in its window.
Point clamp_move(const ScrollBounds& bounds, Point move);

// A scrollbar's handle, whose track is as high as the window.
struct Handle {
  double y;
  double height;
};

// For a window that lies `before` into a content that is `total` high; none for an empty one.
std::optional<Handle> handle_for(double before, double total, double window_height);

// The height of so many rows and the gaps between them.
inline double rows_height(double rows, double row_height, double gap) {
  return rows * row_height + (rows - 1) * gap;
}

// An item pool's place in its list. Items count from 1.
struct PoolExtent {
  double item_count;
  double lowest_item;
  double highest_item;
  double row_length;
  double row_height;
  double gap;
  double y;
};

std::optional<Handle> handle_for(const PoolExtent& pool, double window_height);

}  // namespace gf::ui
