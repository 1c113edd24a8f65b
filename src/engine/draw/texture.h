#pragma once

#include <functional>

#include "engine/draw/gl_object.h"
#include "engine/media/bitmap.h"

namespace gf::engine {

// Sampled smoothly; beyond its edges it goes on as at them.
class Texture {
 public:
  explicit Texture(const Bitmap& bitmap);

  static int max_side();

  PixelSize size() const { return size_; }
  void bind() const;
  void write(int left, int top, const Bitmap& part);

 private:
  friend Bitmap draw_to_bitmap(PixelSize size, const std::function<void()>& draw);

  GlObject object_;
  PixelSize size_;
};

// What `draw` draws, on a target of that size in place of the window.
Bitmap draw_to_bitmap(PixelSize size, const std::function<void()>& draw);

}  // namespace gf::engine
