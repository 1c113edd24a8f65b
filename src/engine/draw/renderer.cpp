/*
 * Turns a scene into triangles, uploads them once and issues one GL draw call for each batch.
 * draw_again repeats only the GL part, from the buffer and batches that the last draw left behind,
 * so a draw must come first.
 */
#include "engine/draw/renderer.h"

#include <GLES2/gl2.h>

namespace gf::engine {

Renderer::Renderer(Media& media)
    : program_(media.files, shaders::kProjectedVertices, shaders::kTint), painter_(media) {}

void Renderer::draw(const Scene& scene, PixelSize target) {
  const Viewport viewport(scene.stage, target);
  painter_.paint(scene, viewport.scale());
  buffer_.fill(painter_.list().vertices());
  draw_again(viewport);
}

Bitmap Renderer::capture(const Scene& scene, PixelSize size) {
  return draw_to_bitmap(size, [&] { draw(scene, size); });
}

void Renderer::draw_again(const Viewport& viewport) const {
  glClearColor(0, 0, 0, 1);
  // Clearing ignores the viewport, so any bars beside the stage turn black too.
  glClear(GL_COLOR_BUFFER_BIT);
  const auto [width, height] = viewport.size();
  // Also guards the divisions below.
  if (width == 0 || height == 0) return;

  glViewport(viewport.left(), viewport.below(), width, height);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // stays opaque
  // At a width of 800, pixel 0 maps to -1 and 800 to 1.
  const Transform pixels_to_clip_space{.xx = 2.0 / width, .dx = -1, .yy = 2.0 / height, .dy = -1};
  program_.use(pixels_to_clip_space, {.xx = viewport.scale(), .yy = viewport.scale()});

  for (const DrawList::Batch& batch : painter_.list().batches()) {
    batch.texture->bind();
    buffer_.draw_triangles(batch.first, batch.count);
  }
}

}  // namespace gf::engine
