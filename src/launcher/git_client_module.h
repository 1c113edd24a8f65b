#pragma once

#include "script/script.h"

namespace gf::launcher {

inline constexpr const char* kGitClientModule = "git_client";

// The git client as scripts see it: start(folder, command, remote, branch), update(callback) and
// state().
script::Table open_git_client(script::State state);

}  // namespace gf::launcher
