#pragma once

#include "script/script.h"

namespace gf::launcher {

// The module gfgit, which runs git commands one at a time.
void open_git_queue(script::State state);

}  // namespace gf::launcher
