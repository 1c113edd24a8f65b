/*
 * Puts a Bitmap into an OpenGL texture, rewrites parts of it, and uses such a texture as a drawing
 * target that is read back into a Bitmap. GL works on whatever is bound, so the constructor and
 * write() bind the texture first and leave it bound. Everything here needs a current GL context.
 */
#include "engine/draw/texture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <stdexcept>

namespace gf::engine {
namespace {

void turn_upside_down(Bitmap& bitmap) {
  for (int upper = 0, lower = bitmap.size.height - 1; upper < lower; ++upper, --lower) {
    Rgba* row = &bitmap.at(0, upper);
    std::swap_ranges(row, row + bitmap.size.width, &bitmap.at(0, lower));
  }
}

}  // namespace

Texture::Texture(const Bitmap& bitmap)
    : object_(glGenTextures, glDeleteTextures), size_(bitmap.size) {
  bind();
  // No smaller mipmap levels are uploaded, and GL's default filter for shrinking would need them,
  // so the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // OpenGL ES 2 requires clamping for textures whose sides are not powers of two.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size_.width, size_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               bitmap.pixels.data());
}

int Texture::max_side() {
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side;
}

void Texture::bind() const {
  glBindTexture(GL_TEXTURE_2D, object_.name());
}

void Texture::write(int left, int top, const Bitmap& part) {
  bind();
  glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, part.size.width, part.size.height, GL_RGBA,
                  GL_UNSIGNED_BYTE, part.pixels.data());
}

Bitmap draw_to_bitmap(PixelSize size, const std::function<void()>& draw) {
  Bitmap drawn(size);
  const Texture target(drawn);
  // Deleting it, at the end, makes the window the target again.
  const GlObject framebuffer(glGenFramebuffers, glDeleteFramebuffers);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.name());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.object_.name(),
                         0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("the graphics driver cannot draw into a texture");
  }

  // The viewport belongs to the context, not to the framebuffer, so it has to be set to the new
  // target's size.
  glViewport(0, 0, size.width, size.height);
  draw();
  // GL hands over the bottom row first, while a Bitmap begins with the top one, hence the flip
  // that follows.
  glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, drawn.pixels.data());
  turn_upside_down(drawn);
  return drawn;
}

}  // namespace gf::engine
