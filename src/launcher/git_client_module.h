#pragma once

#include <string>
#include <vector>

#include "script/script.h"

namespace gf::launcher {

inline constexpr const char* kGitClientModule = "git_client";

// The folders that the running project keeps at the top of every folder that the client updates.
struct OwnFolders {
  std::vector<std::string> names;
};

// The git client as scripts see it: start(folder, command, remote, branch), update(callback) and
// state().
script::Table open_git_client(script::State state);

}  // namespace gf::launcher
