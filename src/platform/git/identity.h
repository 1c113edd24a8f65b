// What tells one game's repository from another's.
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

// Whether the repository of the folder has the commit of that hexadecimal name. Throws
// std::runtime_error for a folder that holds no repository, and for a name that is none.
bool holds_commit(const std::filesystem::path& folder, std::string_view commit);

}  // namespace gf::platform::git
