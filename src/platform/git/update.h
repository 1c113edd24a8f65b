#pragma once

#include <filesystem>
#include <string>

#include "platform/git/job.h"

namespace gf::platform::git {

// Fetches the branch from the remote of that name and checks it out. It blocks, and throws
// std::exception. The caller must have the repository to itself.
void update_folder(const std::filesystem::path& folder, const std::string& remote,
                   const std::string& branch, Job& job);

}  // namespace gf::platform::git
