#pragma once

#include <cstdint>

#include "engine/display/node.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/image_textures.h"

namespace gf::engine {

// Turns a node's image, or its mesh, into triangles.
class ImagePainter {
 public:
  ImagePainter(Images& images, DrawList& list) : images_(images), list_(list), textures_(images) {}

  void begin_frame(std::int64_t game_time);

  void paint_image(const Node& node, const Transform& to_stage, Rgba tint);
  void paint_mesh(const Node& node, const Transform& to_stage, Rgba tint);
  void paint_plain(const Rect& place, const Transform& to_stage, Rgba color);

 private:
  // What an id came to. Neighbours often show the same image, and then look nothing up.
  struct Picture {
    ResourceId id;
    std::int64_t since = 0;
    const Texture* texture = nullptr;
    const NineGrid* grid = nullptr;
  };

  const Picture& picture(const Look& look);

  Images& images_;
  DrawList& list_;
  ImageTextures textures_;
  std::int64_t now_ = 0;
  Picture last_;
};

}  // namespace gf::engine
