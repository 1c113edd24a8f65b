/*
 * Names the folders where tests find scripts and the gf program.
 */
#pragma once

#include <filesystem>

namespace gf::testing {

std::filesystem::path source_dir();
std::filesystem::path binary_dir();

}  // namespace gf::testing
