// Base64 in the standard alphabet, padded, without line breaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gf::platform {

std::string to_base64(std::string_view bytes);

// Empty for text in any other form.
std::optional<std::string> from_base64(std::string_view text);

}  // namespace gf::platform
