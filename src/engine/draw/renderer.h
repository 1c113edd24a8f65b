#pragma once

#include "engine/draw/shader_program.h"
#include "engine/draw/stage_painter.h"
#include "engine/draw/viewport.h"

namespace gf::engine {

// Draws one project's stage with OpenGL ES. It holds that project's textures and shaders, so it
// must go before the project's Media and before the graphics context.
class Renderer {
 public:
  // Throws std::runtime_error for a bad shader.
  explicit Renderer(Media& media);

  // On the current target, which has that size.
  void draw(const Scene& scene, PixelSize target);
  Bitmap capture(const Scene& scene, PixelSize size);

  // The last step of draw(): the vertices are the driver's already.
  void draw_again(const Viewport& viewport) const;

  const StagePainter& painter() const { return painter_; }
  std::size_t draw_calls() const { return painter_.list().batches().size(); }

 private:
  ShaderProgram program_;
  VertexBuffer buffer_;
  StagePainter painter_;
};

}  // namespace gf::engine
