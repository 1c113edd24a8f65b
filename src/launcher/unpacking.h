#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gf::launcher {

// Where an archive's entry goes, relative to the folder that it is unpacked into. Empty for a name
// that is absolute or has a ".." component, with either kind of slash.
std::optional<std::filesystem::path> entry_path(std::string_view name);

// Unpacks a zip file into `folder`. Its sub-folder `marker` comes into being last, once everything
// is on disk, so it proves that the unpacking was complete. Anything else in the marker's place is
// moved beside it first, and the answer is its new name. Throws std::exception.
std::optional<std::string> unpack(const std::filesystem::path& archive,
                                  const std::filesystem::path& folder,
                                  const std::filesystem::path& marker);

}  // namespace gf::launcher
