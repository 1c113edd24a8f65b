// Message digests, as raw bytes.
#pragma once

#include <string>
#include <string_view>

namespace gf::platform {

std::string md5(std::string_view bytes);
std::string sha256(std::string_view bytes);
std::string hmac_sha256(std::string_view key, std::string_view bytes);

}  // namespace gf::platform
