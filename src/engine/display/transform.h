#pragma once

#include <optional>

namespace gf::engine {

// In pixels; y grows upward.
struct Point {
  double x = 0;
  double y = 0;

  Point operator-(Point other) const { return {x - other.x, y - other.y}; }
  bool operator==(const Point&) const = default;
};

// An affine map of the plane: (x, y) goes to (xx x + xy y + dx, yx x + yy y + dy).
struct Transform {
  double xx = 1, xy = 0, dx = 0;
  double yx = 0, yy = 1, dy = 0;

  Point apply(Point p) const { return {xx * p.x + xy * p.y + dx, yx * p.x + yy * p.y + dy}; }

  // The point that is mapped to p; none when the map flattens the plane.
  std::optional<Point> revert(Point p) const {
    const double determinant = xx * yy - xy * yx;
    if (determinant == 0) return std::nullopt;
    const Point moved = p - Point{dx, dy};
    return Point{(yy * moved.x - xy * moved.y) / determinant,
                 (xx * moved.y - yx * moved.x) / determinant};
  }

  // `inner` first, then this.
  Transform operator*(const Transform& inner) const {
    const Point origin = apply({inner.dx, inner.dy});
    return {xx * inner.xx + xy * inner.yx, xx * inner.xy + xy * inner.yy, origin.x,
            yx * inner.xx + yy * inner.yx, yx * inner.xy + yy * inner.yy, origin.y};
  }
};

}  // namespace gf::engine
