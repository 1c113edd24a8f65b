#pragma once

#include <cstdint>
#include <vector>

namespace gf::engine {

// Turns the share of time between two keys into the share of the change: a cubic Bézier curve from
// (0, 0) to (1, 1) with these two control points.
struct Easing {
  double x1 = 0, y1 = 0, x2 = 1, y2 = 1;

  double at(double share) const;
};

struct Key {
  double time;
  double value;
  Easing easing;  // of the way into this key
};

// A value over time. Before the first key and after the last, it is that key's.
class Keyframes {
 public:
  // Throws std::invalid_argument unless there is a key and the times never fall.
  explicit Keyframes(std::vector<Key> keys);

  double length() const { return keys_.back().time; }
  double value_at(double time) const;
  std::uint32_t color_at(double time) const;  // for values that are colours: channel by channel

 private:
  struct Blend {
    double from;
    double to;
    double share;
  };
  Blend blend_at(double time) const;

  std::vector<Key> keys_;
};

}  // namespace gf::engine
