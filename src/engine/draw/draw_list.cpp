/*
 * Collects triangles in batches by texture. A living Clip keeps its edges on a shared stack; an
 * added polygon is cut by every edge there, and what remains is split into triangles. A Clip's end
 * shortens the stack to its former length, so clips must end in the reverse order of their making.
 */
#include "engine/draw/draw_list.h"

#include <cmath>

namespace gf::engine {
namespace {

// `share` runs from 0 at `from` to 1 at `to`. Texture position and colour are mixed too, so a cut
// does not shift the image.
Vertex between(const Vertex& from, const Vertex& to, double share) {
  const auto mix = [&](float a, float b) { return static_cast<float>(a + (b - a) * share); };
  const auto channel = [&](std::uint8_t Rgba::*which) {
    return static_cast<std::uint8_t>(std::lround(mix(from.color.*which, to.color.*which)));
  };
  return {
      mix(from.x, to.x),
      mix(from.y, to.y),
      mix(from.u, to.u),
      mix(from.v, to.v),
      {channel(&Rgba::red), channel(&Rgba::green), channel(&Rgba::blue), channel(&Rgba::alpha)}};
}

}  // namespace

DrawList::Clip::Clip(DrawList& list, const Transform& to_stage, double width, double height)
    : list_(list), edges_before_(list.edges_.size()) {
  const std::optional<Point> origin = to_stage.revert({0, 0});
  if (!origin) {
    // Its depth is -1 everywhere, so it cuts away every polygon.
    list.edges_.push_back({.at_origin = -1});  // a flattened mask shows nothing
    return;
  }
  // The mask's own x and y as functions of a point of the stage.
  const Point per_x = *to_stage.revert({1, 0}) - *origin;
  const Point per_y = *to_stage.revert({0, 1}) - *origin;
  // In order: x >= 0, y >= 0, x <= width, y <= height. For an unscaled mask at x = 100, 50 wide, a
  // point at 120 has depth 20 from the left edge and 150 - 120 = 30 from the right.
  list.edges_.insert(list.edges_.end(), {{per_x.x, per_y.x, origin->x},
                                         {per_x.y, per_y.y, origin->y},
                                         {-per_x.x, -per_y.x, width - origin->x},
                                         {-per_x.y, -per_y.y, height - origin->y}});
}

// The edges stay, as they belong to living clips.
void DrawList::clear() {
  vertices_.clear();
  batches_.clear();
}

void DrawList::add_quad(const Texture* texture, const Transform& to_stage, const Rect& place,
                        const Rect& source, Rgba top_color, Rgba bottom_color) {
  // The same side and level are picked from both rectangles, which ties each corner to its place
  // in the texture.
  const auto corner = [&](double Rect::*side, double Rect::*level, Rgba color) {
    const Point at = to_stage.apply({place.*side, place.*level});
    return Vertex{static_cast<float>(at.x), static_cast<float>(at.y),
                  static_cast<float>(source.*side), static_cast<float>(source.*level), color};
  };
  // In order around the rectangle, as the fan needs.
  const Vertex corners[] = {
      corner(&Rect::left, &Rect::bottom, bottom_color),
      corner(&Rect::right, &Rect::bottom, bottom_color),
      corner(&Rect::right, &Rect::top, top_color),
      corner(&Rect::left, &Rect::top, top_color),
  };
  add_polygon(texture, corners);
}

void DrawList::add_polygon(const Texture* texture, std::span<const Vertex> corners) {
  if (edges_.empty()) return append_fan(texture, corners);
  polygon_.assign(corners.begin(), corners.end());
  // Each edge cuts what the one before left, so nested clips show only their common part.
  for (const Edge& edge : edges_) cut(edge);
  append_fan(texture, polygon_);
}

// One step of Sutherland and Hodgman's algorithm.
void DrawList::cut(const Edge& edge) {
  remainder_.clear();
  for (std::size_t i = 0; i < polygon_.size(); ++i) {
    const Vertex& from = polygon_[i];
    const Vertex& to = polygon_[(i + 1) % polygon_.size()];
    const double from_depth = edge.depth(from);
    const double to_depth = edge.depth(to);
    // An infinite or undefined depth has no usable crossing, so the whole polygon is dropped.
    if (!std::isfinite(from_depth - to_depth)) return polygon_.clear();

    if (from_depth >= 0) remainder_.push_back(from);
    // Only a side with its ends strictly on opposite sides gets a new corner; one at depth 0 was
    // already kept above. Depths 30 and -10 put the cut at 30 / 40 = 0.75 of the way.
    if (from_depth * to_depth < 0) {
      remainder_.push_back(between(from, to, from_depth / (from_depth - to_depth)));
    }
  }
  polygon_.swap(remainder_);
}

void DrawList::append_fan(const Texture* texture, std::span<const Vertex> corners) {
  // Nothing with an area is left after cutting.
  if (corners.size() < 3) return;
  // Only neighbours in the drawing order share a batch, since joining others would change what
  // covers what.
  if (batches_.empty() || batches_.back().texture != texture) {
    batches_.push_back({texture, vertices_.size(), 0});
  }
  // A quad becomes corners 0, 1, 2 and 0, 2, 3. This is correct only for convex polygons, and
  // cutting one by a straight edge leaves it convex.
  for (std::size_t i = 2; i < corners.size(); ++i) {
    vertices_.push_back(corners[0]);
    vertices_.push_back(corners[i - 1]);
    vertices_.push_back(corners[i]);
  }
  batches_.back().count = vertices_.size() - batches_.back().first;
}

}  // namespace gf::engine
