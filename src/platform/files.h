// Whole files. Failures are std::system_error, naming the path and the cause.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gf::platform {

// Empty when there is no such file. A file that is there but cannot be read is a failure: taking it
// for missing would invite the caller to overwrite it.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Atomic and durable: however the process or the machine stops, the file is the old one or the new
// one, and once this has returned it is the new one.
void replace_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace gf::platform
