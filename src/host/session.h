#pragma once

#include <filesystem>
#include <stdexcept>

#include "engine/engine.h"
#include "script/vm.h"

namespace gf::host {

bool is_project(const std::filesystem::path& folder);

// One project from its start to its end or restart: a script state and the engine under it.
class Session {
 public:
  Session(engine::Folders folders, engine::HostServices& host);

  // Throws script::Error when one of them fails.
  void run_start_up_scripts();
  void run_frame();

  // From the project's settings. Throws script::Error when they are not fit.
  std::string window_title();
  std::string game_name();

  engine::Engine& engine() { return engine_; }
  script::Vm& vm() { return vm_; }

 private:
  engine::Engine engine_;  // first, because the VM's finalisers use it
  script::Vm vm_;
};

}  // namespace gf::host
