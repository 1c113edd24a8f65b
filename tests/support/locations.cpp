/*
 * Returns as paths two macros that the build must define.
 */
#include "support/locations.h"

namespace gf::testing {

std::filesystem::path source_dir() {
  return GF_SOURCE_DIR;
}

std::filesystem::path binary_dir() {
  return GF_BINARY_DIR;
}

}  // namespace gf::testing
