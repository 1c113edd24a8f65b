#pragma once

#include <cstdint>

namespace gf::engine {

// A text node's `font`: the size in pixels in bits 16-23, the slot in 8-15 and the style in 0-7.
struct FontHandle {
  static constexpr int kDefaultSize = 24;

  std::uint32_t bits = 0;

  int size() const {
    const int pixels = bits >> 16 & 0xff;
    return pixels == 0 ? kDefaultSize : pixels;
  }
  int slot() const { return bits >> 8 & 0xff; }
  int style() const { return bits & 0xff; }  // 0 is none

  bool operator==(const FontHandle&) const = default;
};

}  // namespace gf::engine
