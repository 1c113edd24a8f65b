#pragma once

#include <compare>
#include <cstdint>

namespace gf::engine {

// Names a file of the project: kind in bits 28-31, top folder in 24-27, sub-folder in 16-23, and
// file number in 0-15.
struct ResourceId {
  std::uint32_t bits = 0;

  std::uint32_t kind() const { return bits >> 28; }
  std::uint32_t top_folder() const { return bits >> 24 & 0xf; }
  std::uint32_t sub_folder() const { return bits >> 16 & 0xff; }
  std::uint32_t file_number() const { return bits & 0xffff; }

  // The keys of the scripts' tables g_ext and g_dir.
  std::uint32_t kind_key() const { return bits & 0xf0000000; }
  std::uint32_t top_folder_key() const { return bits & 0x0f000000; }
  std::uint32_t sub_folder_key() const { return bits & 0x0fff0000; }

  auto operator<=>(const ResourceId&) const = default;
};

}  // namespace gf::engine
