#include "ui/components/scroll_geometry.h"

#include <algorithm>
#include <cmath>

namespace gf::ui {

Point clamp_move(const ScrollBounds& bounds, Point move) {
  const auto [x, y] = bounds.position;

  // Content that has shrunk below the window while scrolled can still go back to the top.
  const bool is_short = bounds.filled_height < bounds.window_height;
  move.y = std::min(move.y, is_short ? 0 : bounds.content_height - y - bounds.window_height);
  move.x = std::max(move.x, bounds.window_right - (x + bounds.content_width));

  // The start wins: content shorter or narrower than the window stays at its top and left edges.
  if (bounds.holds_start) move = {std::min(move.x, -x), std::max(move.y, -y)};
  return move;
}

std::optional<Handle> handle_for(double before, double total, double window_height) {
  if (!(total > 0)) return std::nullopt;
  return Handle{0 - before / total * window_height, window_height / total * window_height};
}

std::optional<Handle> handle_for(const PoolExtent& pool, double window_height) {
  double total =
      rows_height(std::ceil(pool.item_count / pool.row_length), pool.row_height, pool.gap);

  // The gap after a single recycled row is not counted.
  const double rows_before = (pool.lowest_item - 1) / pool.row_length;
  double before = rows_before * pool.row_height + pool.y;
  if (rows_before > 1) before += rows_before * pool.gap;

  // A list that has shrunk past the window is as long as the empty rows in view make it.
  const bool is_past_the_end = before + window_height > total;
  if (is_past_the_end && pool.y > 0 && pool.item_count <= pool.highest_item - pool.row_length) {
    const double empty_rows = std::floor((pool.highest_item - pool.item_count) / pool.row_length);
    total += pool.y + (empty_rows - 1) * (pool.row_height + pool.gap);
  }
  return handle_for(before, total, window_height);
}

}  // namespace gf::ui
