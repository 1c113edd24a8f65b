#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/resource_id.h"

namespace gf::engine {

// Images that are shown one after another. The file is JSON:
//   { "rate": 30, "loop": true, "frames": ["0x56030001", "0x56030002"] }
struct FrameList {
  // Throws std::exception with the cause.
  static FrameList parse(std::string_view text);

  ResourceId frame_at(std::int64_t elapsed_ms) const;

  double rate = 30;  // frames a second
  bool loop = true;
  std::vector<ResourceId> frames;  // never empty
};

}  // namespace gf::engine
