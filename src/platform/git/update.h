#pragma once

#include <filesystem>
#include <string>

#include "platform/git/client.h"
#include "platform/git/job.h"

namespace gf::platform::git {

// Fetches the command's branch from its remote and checks it out in its folder. It blocks, and
// throws std::exception. The caller must have the repository to itself.
void update_folder(const Command& command, Job& job);

}  // namespace gf::platform::git
