#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gf::platform {

// One Zstandard frame with its checksum. Throws for more bytes than decompress() would give back.
std::string compress(std::string_view bytes);

// Empty for bytes that are damaged, cut short or followed by anything else.
std::optional<std::string> decompress(std::string_view bytes);

}  // namespace gf::platform
