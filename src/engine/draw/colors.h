/*
 * Converts script colours to Rgba and multiplies colours channel by channel.
 */
#pragma once

#include <cstdint>

#include "engine/media/bitmap.h"

namespace gf::engine {

inline constexpr Rgba kNoTint{255, 255, 255, 255};

// Of a colour as scripts write it, 0xBBGGRR.
inline Rgba to_rgba(std::uint32_t color, int alpha = 255) {
  // Each cast keeps the low 8 bits: 0xFF8000 gives red 0, green 128, blue 255.
  return {static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 8),
          static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(alpha)};
}

inline Rgba operator*(Rgba a, Rgba b) {
  // Adding 127 rounds to the nearest: 200 times 200 gives 157, not 156.
  const auto times = [](int x, int y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
  return {times(a.red, b.red), times(a.green, b.green), times(a.blue, b.blue),
          times(a.alpha, b.alpha)};
}

}  // namespace gf::engine
