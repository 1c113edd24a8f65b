// The triangles of one frame, in the order in which they are drawn.
//
// Masks are applied here, by cutting the triangles, rather than by the graphics driver. That is
// exact for turned and nested masks, drops what is scrolled out of sight, and never splits a batch.
#pragma once

#include <span>
#include <vector>

#include "engine/display/transform.h"
#include "engine/media/bitmap.h"

namespace gf::engine {

class Texture;

struct Vertex {
  float x, y;  // on the stage
  float u, v;  // (0, 0) is the texture's top-left corner
  Rgba color;
};

// In texture coordinates `bottom` is the greater number.
struct Rect {
  double left = 0, bottom = 0, right = 0, top = 0;
};

inline constexpr Rect kWholeTexture{0, 1, 1, 0};

class DrawList {
 public:
  // A run of vertices that takes one draw call.
  struct Batch {
    const Texture* texture;
    std::size_t first;
    std::size_t count;
  };

  // Cuts all that is added while it lives to a rectangle, which `to_stage` places.
  class Clip {
   public:
    Clip(DrawList& list, const Transform& to_stage, double width, double height);
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;
    ~Clip() { list_.edges_.resize(edges_before_); }

   private:
    DrawList& list_;
    std::size_t edges_before_;
  };

  void clear();

  void add_quad(const Texture* texture, const Transform& to_stage, const Rect& place,
                const Rect& source, Rgba top_color, Rgba bottom_color);
  void add_polygon(const Texture* texture, std::span<const Vertex> corners);  // a convex one

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<Batch>& batches() const { return batches_; }

 private:
  // Keeps the points whose depth is not negative.
  struct Edge {
    double per_x = 0, per_y = 0, at_origin = 0;

    double depth(const Vertex& point) const {
      return per_x * point.x + per_y * point.y + at_origin;
    }
  };

  void cut(const Edge& edge);
  void append_fan(const Texture* texture, std::span<const Vertex> corners);

  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<Edge> edges_;
  std::vector<Vertex> polygon_, remainder_;  // kept for their storage
};

}  // namespace gf::engine
