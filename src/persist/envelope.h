// What surrounds an image's body: a signature and the format's version before it, a checksum after.
#pragma once

#include <string>
#include <string_view>

namespace gf::persist {

std::string seal(std::string_view body);

// Throws script::Error unless the image is whole and of a known version.
std::string_view unseal(std::string_view image);

}  // namespace gf::persist
