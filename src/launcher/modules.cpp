/*
 * Ties the launcher's module names to the functions that open them when a script requires them.
 */
#include "launcher/modules.h"

#include "launcher/git_client_module.h"
#include "launcher/git_queue.h"
#include "launcher/program.h"
#include "launcher/screens.h"
#include "script/modules.h"

namespace gf::launcher {

void add_modules(script::State state) {
  script::add_module(state, kGitClientModule, open_git_client);
  // gfgit itself requires the module kGitClientModule, so the two must be registered together.
  script::add_module(state, "gfgit", open_git_queue);
  script::add_module(state, "p_loader", open_program);
  script::add_module(state, "n_common", open_presentation);
  script::add_module(state, "c_loader", open_loading_screen);
  script::add_module(state, "c_animation", open_animation_screen);
}

}  // namespace gf::launcher
