#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gf::platform::git {

// The URL that the remote of that name fetches from, as a repository's config file states it,
// without the user's or the system's settings. Empty when the file is missing or names none. A file
// that cannot be read or parsed is std::runtime_error.
std::optional<std::string> remote_url(const std::filesystem::path& config_file,
                                      const std::string& remote);

// The same, of the text of such a file.
std::optional<std::string> remote_url_in_text(std::string_view config, const std::string& remote);

}  // namespace gf::platform::git
