/*
 * Prepares a project's script state and runs it. The constructor sets up module search, attaches
 * the engine and registers the native modules; the start-up scripts come next, then the frames.
 * Each entry into the scripts goes through the VM's run, which hands over the state. is_project
 * looks for the same two files that run_start_up_scripts loads.
 */
#include "host/session.h"

#include "core/modules.h"
#include "debugger/modules.h"
#include "engine/settings.h"
#include "launcher/modules.h"
#include "net/modules.h"
#include "profile/modules.h"
#include "save/modules.h"
#include "script/json.h"
#include "script/modules.h"
#include "ui/modules.h"

namespace gf::host {
namespace {

constexpr const char* kStartUpScripts[] = {"script/gameinit.lua", "script/gamestart.lua"};

std::vector<std::string> script_folders(const std::string& top) {
  // The top folder itself comes first: "script" gives "script", then "script/01_data" and so on to
  // "script/07_task".
  std::vector<std::string> folders{top};
  for (const char* kind : {"01_data", "02_ui_view", "03_ui_component", "04_program", "05_anim",
                           "06_notify", "07_task"}) {
    folders.push_back(top + "/" + kind);
  }
  return folders;
}

void add_framework_modules(script::State state) {
  script::add_module(state, "json", script::open_json);
  core::add_modules(state);
  ui::add_modules(state);
  launcher::add_modules(state);
  profile::add_modules(state);
  net::add_modules(state);
  save::add_modules(state);
  debugger::add_modules(state);
}

}  // namespace

bool is_project(const std::filesystem::path& folder) {
  for (const char* script : kStartUpScripts) {
    // With an error code, a path that cannot be examined answers false instead of throwing.
    std::error_code unreadable;
    if (!std::filesystem::is_regular_file(folder / script, unreadable)) return false;
  }
  return true;
}

Session::Session(engine::Folders folders, engine::HostServices& host)
    : engine_(std::move(folders), host) {
  vm_.run([&](script::State state) {
    // The framework's chunks are named "@common/script/...", so that none is taken for a game's.
    const std::filesystem::path& framework = engine_.folders().framework;
    // The framework's root is its parent folder, so that its own folder name stays in the path: a
    // framework at /a/@common gives the root /a and folders that start with "@common/script".
    script::set_module_search(
        state, {engine_.folders().project, script_folders("script")},
        {framework.parent_path(), script_folders(framework.filename() / "script")});
    engine_.attach(state);
    add_framework_modules(state);
  });
}

void Session::run_start_up_scripts() {
  vm_.run([&](script::State state) {
    for (const char* script : kStartUpScripts) {
      // The last parentheses run the loaded script, so gameinit.lua has finished before
      // gamestart.lua is even loaded.
      script::load_script(state, engine_.folders().project, script)();
    }
  });
}

std::string Session::window_title() {
  std::string title;
  vm_.run([&](script::State state) { title = engine::window_title(state); });
  return title;
}

std::string Session::game_name() {
  std::string name;
  vm_.run([&](script::State state) { name = engine::game_name(state); });
  return name;
}

void Session::run_frame() {
  vm_.run([&](script::State state) {
    engine_.run_frame(state);
    engine_.print_complaints(state);
  });
}

}  // namespace gf::host
