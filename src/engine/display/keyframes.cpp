/*
 * Finds the two keys around a time, eases the share of the time that has passed between them, and
 * mixes their values by it. Numbers are mixed whole and colours one byte at a time, from the same
 * blend.
 */
#include "engine/display/keyframes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gf::engine {
namespace {

constexpr int kBisections = 32;
constexpr int kChannels = 3;

// One coordinate of the curve, whose ends 0 and 1 are built in: controls 0 and 1 at t = 0.5 give
// 0.375 + 0.125 = 0.5.
double bezier(double first_control, double second_control, double t) {
  const double rest = 1 - t;
  return 3 * rest * t * (rest * first_control + t * second_control) + t * t * t;
}

double channel(double color, int index) {
  // The clamp comes first because converting a double outside the range of the integer type is
  // undefined.
  return static_cast<std::uint32_t>(std::clamp<double>(color, 0, UINT32_MAX)) >> (8 * index) & 0xff;
}

}  // namespace

double Easing::at(double share) const {
  if (x1 == y1 && x2 == y2) return share;

  // With its control points between 0 and 1, the curve's x only rises.
  double low = 0;
  double high = 1;
  // x is known and t is not, so t is closed in on by halving, to within 2^-32.
  for (int i = 0; i < kBisections; ++i) {
    const double middle = (low + high) / 2;
    const double x = bezier(std::clamp(x1, 0.0, 1.0), std::clamp(x2, 0.0, 1.0), middle);
    (x < share ? low : high) = middle;
  }
  return bezier(y1, y2, low);
}

Keyframes::Keyframes(std::vector<Key> keys) : keys_(std::move(keys)) {
  if (keys_.empty()) throw std::invalid_argument("an animation needs a key");
  if (!std::ranges::is_sorted(keys_, {}, &Key::time)) {
    throw std::invalid_argument("the keys of an animation must be in the order of their times");
  }
}

Keyframes::Blend Keyframes::blend_at(double time) const {
  // The first key strictly later than the time. Of two keys at the same time the second wins, and
  // the division below never meets a zero gap.
  const auto next = std::ranges::upper_bound(keys_, time, {}, &Key::time);
  if (next == keys_.begin()) return {next->value, next->value, 0};
  const Key& last = *std::prev(next);
  if (next == keys_.end()) return {last.value, last.value, 0};
  return {last.value, next->value, next->easing.at((time - last.time) / (next->time - last.time))};
}

double Keyframes::value_at(double time) const {
  const auto [from, to, share] = blend_at(time);
  return std::lerp(from, to, share);
}

std::uint32_t Keyframes::color_at(double time) const {
  const auto [from, to, share] = blend_at(time);
  std::uint32_t color = 0;
  for (int i = 0; i < kChannels; ++i) {
    // An easing may overshoot, which value_at lets through; here it would spill into the next
    // channel.
    const double mixed = std::lerp(channel(from, i), channel(to, i), std::clamp(share, 0.0, 1.0));
    color |= static_cast<std::uint32_t>(std::lround(mixed)) << (8 * i);
  }
  return color;
}

}  // namespace gf::engine
