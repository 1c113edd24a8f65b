/*
 * Turns what a node shows into textured triangles and appends them to a shared DrawList, in the
 * order of the calls. An image is cut along each axis separately, and the strips are crossed into
 * one to nine quads; a mesh goes in triangle by triangle. Both get their texture through a memory
 * of the last image looked up. begin_frame must come before any painting in a frame, because it
 * sets the clock that picks the file to show and forgets texture pointers that may be about to
 * die.
 */
#include "engine/draw/image_painter.h"

#include <array>

#include "engine/draw/colors.h"

namespace gf::engine {
namespace {

// Along one axis: the lines that cut a node into strips, and the lines of the image that they show,
// as fractions of it from the left or bottom.
struct Strips {
  // Strip i lies between entries i and i + 1 of both arrays, so count + 1 entries are in use.
  int count;
  std::array<double, 4> node;
  std::array<double, 4> image;
};

// With kOwnSize the image is cropped but never stretched: an image of 40 fills 0 to 40 of a node
// of 100, while a node of 30 shows only the first 0.75 of it.
Strips cut_into_strips(double size, double image_size, int fit, double low, double high) {
  if (fit == Look::kOwnSize) {
    const double shown = std::min(size, image_size);
    return {1, {0, shown}, {0, shown / image_size}};
  }
  const double borders = low + high;
  // Without borders the whole image stretches over the node. Returning here also keeps the
  // divisions below from dividing by zero.
  if (borders == 0) return {1, {0, size}, {0, 1}};

  // Borders that do not fit shrink together.
  const double in_node = std::min({size, image_size, borders}) / borders;
  // For a node of 30, an image of 100 and borders of 20 and 40, in_node is 30 / 60, so the node is
  // cut at 0, 10, 10 and 30 and the middle strip is empty. The image is still cut at 0, 0.2, 0.6
  // and 1.
  const double in_image = std::min(1 / image_size, 1 / borders);
  return {3,
          {0, low * in_node, size - high * in_node, size},
          {0, low * in_image, 1 - high * in_image, 1}};
}

}  // namespace

void ImagePainter::begin_frame(std::int64_t game_time) {
  now_ = game_time;
  // Forgotten before the textures are trimmed, since its texture pointer is good for one frame
  // only, and since a new time may call for another file.
  last_ = {};
  textures_.begin_frame();
}

void ImagePainter::paint_image(const Node& node, const Transform& to_stage, Rgba tint) {
  const Picture& shown = picture(node.look);
  if (shown.texture == nullptr) return;

  const PixelSize size = shown.texture->size();
  const NineGrid grid = shown.grid != nullptr ? *shown.grid : NineGrid{};
  const Strips across =
      cut_into_strips(node.width(), size.width, node.look.image_x, grid.left, grid.right);
  const Strips up =
      cut_into_strips(node.height(), size.height, node.look.image_y, grid.bottom, grid.top);

  for (int y = 0; y < up.count; ++y) {
    for (int x = 0; x < across.count; ++x) {
      const Rect place{across.node[x], up.node[y], across.node[x + 1], up.node[y + 1]};
      // Borders that have shrunk leave a middle strip without extent, which needs no quad.
      if (place.right <= place.left || place.top <= place.bottom) continue;
      // Strips count from the bottom but texture coordinates from the top, so the lowest strip,
      // starting at image 0, gets 1 as its bottom.
      const Rect source{across.image[x], 1 - up.image[y], across.image[x + 1], 1 - up.image[y + 1]};
      list_.add_quad(shown.texture, to_stage, place, source, tint, tint);
    }
  }
}

void ImagePainter::paint_mesh(const Node& node, const Transform& to_stage, Rgba tint) {
  // A mesh without an image takes the white texture, so that its colours alone show.
  const Texture* texture =
      node.look.image == ResourceId{} ? &textures_.plain_white() : picture(node.look).texture;
  if (texture == nullptr) return;

  // The top byte of the mesh colour is its opacity.
  const Rgba color = tint * to_rgba(node.mesh.color, static_cast<int>(node.mesh.color >> 24));
  const auto corner = [&](std::size_t index) {
    const Mesh::Vertex& vertex = node.mesh.vertices[index];
    const Point at = to_stage.apply(vertex.position);
    return Vertex{static_cast<float>(at.x), static_cast<float>(at.y),
                  static_cast<float>(vertex.texture.x), static_cast<float>(1 - vertex.texture.y),
                  color};
  };
  // One or two vertices left over are ignored: seven make two triangles. Adding to first, rather
  // than subtracting from the unsigned size, keeps the test right for fewer than three.
  for (std::size_t first = 0; first + 3 <= node.mesh.vertices.size(); first += 3) {
    list_.add_polygon(texture, std::array{corner(first), corner(first + 1), corner(first + 2)});
  }
}

void ImagePainter::paint_plain(const Rect& place, const Transform& to_stage, Rgba color) {
  list_.add_quad(&textures_.plain_white(), to_stage, place, kWholeTexture, color, color);
}

// The result refers to last_, so the next call may overwrite it. A lookup that found nothing is
// remembered too, with a null texture.
const ImagePainter::Picture& ImagePainter::picture(const Look& look) {
  if (look.image == last_.id && look.image_since == last_.since) return last_;
  last_ = {look.image, look.image_since};
  if (const auto file = images_.file_shown(look.image, now_ - look.image_since)) {
    last_.texture = textures_.find(*file);
    last_.grid = images_.grid(look.image);
  }
  return last_;
}

}  // namespace gf::engine
