#pragma once

#include <string>
#include <string_view>

namespace gf::engine {

inline constexpr char32_t kReplacementMark = U'\uFFFD';

// Each sequence of bytes that is not valid UTF-8 becomes a replacement mark.
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view characters);

}  // namespace gf::engine
