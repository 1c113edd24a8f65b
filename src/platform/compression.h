#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gf::platform {

// The most that compress() takes and decompress() gives back, unless a caller asks for less.
constexpr std::size_t kMaxPlainSize = std::size_t{1} << 30;

// One Zstandard frame with its checksum and its size. Throws for more than kMaxPlainSize bytes.
std::string compress(std::string_view bytes);

// Empty for bytes that are damaged, cut short or followed by anything else, and for bytes that
// would give more than `limit`. A few hostile bytes can describe terabytes, so a frame that states
// a larger size is refused before anything is allocated, and one that states none is refused as
// soon as its output passes the limit.
std::optional<std::string> decompress(std::string_view bytes, std::size_t limit = kMaxPlainSize);

}  // namespace gf::platform
