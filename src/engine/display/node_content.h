// What a node shows. None of it bears on layout or on the pointer, so it is plain data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/transform.h"
#include "engine/resource_id.h"

namespace gf::engine {

inline constexpr std::uint32_t kWhite = 0xffffff;
inline constexpr int kOpaque = 255;

struct Look {
  // How the image lies along an axis: at its own size from the left or bottom edge, cut off where
  // the node ends, or (as with every other code) stretched over the node.
  static constexpr int kOwnSize = 0;
  static constexpr int kStretched = 127;

  std::uint32_t color = kWhite;  // 0xBBGGRR; of the text, on a text node
  int alpha = kOpaque;           // 0 to 255
  ResourceId image;              // or frame list, skeleton, particle effect; 0 for none
  std::int64_t image_since = 0;  // the game time from which a frame list plays
  int image_x = kStretched;
  int image_y = kStretched;
};

struct TextContent {
  std::string text;  // as the script gave it, which need not be valid UTF-8
  std::uint32_t font = 0;
  int align = 0;
  double align_offset = 0;
  double line_space = 0;
  bool wrap = false;
  bool read_only = true;
  bool recorded = false;  // see Node::set_text
};

// Triangles, three vertices each.
struct Mesh {
  struct Vertex {
    Point position;  // from the node's bottom-left corner
    Point texture;
  };
  std::vector<Vertex> vertices;
  std::uint32_t color = 0xffffffff;  // 0xAABBGGRR
};

// Of skeleton, particle and trail nodes, which are not drawn.
struct Effect {
  ResourceId animation_data;
  double start_width = 0;
  double start_height = 0;
  int start_alpha = kOpaque;
  int particle_count = 0;
  double speed = 0;
  double life_time = 0;
  double fade_time = 0;
};

}  // namespace gf::engine
