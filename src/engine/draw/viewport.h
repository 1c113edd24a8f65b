#pragma once

#include <algorithm>
#include <cmath>

#include "engine/display/stage.h"
#include "engine/media/bitmap.h"

namespace gf::engine {

// Where a stage appears on a target: whole, as large as it fits, and centred. In the target's
// pixels, from its top-left corner.
class Viewport {
 public:
  Viewport(const Stage& stage, PixelSize target) : target_(target) {
    const double width = std::max(1.0, stage.width());
    const double height = std::max(1.0, stage.height());
    scale_ = std::min(std::max(1, target.width) / width, std::max(1, target.height) / height);
    size_ = {static_cast<int>(std::lround(width * scale_)),
             static_cast<int>(std::lround(height * scale_))};
  }

  double scale() const { return scale_; }
  PixelSize size() const { return size_; }
  int left() const { return (target_.width - size_.width) / 2; }
  int top() const { return (target_.height - size_.height) / 2; }
  int below() const { return target_.height - top() - size_.height; }

  Point to_stage(Point pixel) const {
    return {(pixel.x - left()) / scale_, (top() + size_.height - pixel.y) / scale_};
  }
  Point from_stage(Point point) const {
    return {left() + point.x * scale_, top() + size_.height - point.y * scale_};
  }

 private:
  PixelSize target_;
  PixelSize size_;
  double scale_;
};

}  // namespace gf::engine
