#include "host/host.h"

#include "engine/media/speaker.h"

namespace gf::host {

namespace fs = std::filesystem;

NotAProject::NotAProject(const fs::path& folder)
    : std::runtime_error(
          fmt::format("{} is no project: it needs script/gameinit.lua and script/gamestart.lua",
                      folder.string())) {}

Host::Host(engine::Folders folders, engine::Clock& clock, ErrorSink errors)
    : folders_(std::move(folders)), clock_(clock), errors_(std::move(errors)) {
  add_session(folders_);
}

Host::~Host() {
  end_sessions();
}

void Host::start() {
  if (before_exit_) intercept_exit();
  session().run_start_up_scripts();
}

void Host::run_frame() {
  clock_.begin_frame();
  // By index: a frame may call a project that has not run before, which adds a session.
  for (std::size_t i = 0; i < sessions_.size(); ++i) sessions_[i]->run_frame();
}

// A name stands for the project installed under its last component in the write path, which is
// where the launcher puts a game. A game that was started in place has none, and restarts itself.
// A folder that exists but holds no project is an error: the launcher would start over for ever.
void Host::request_restart(std::optional<std::string> project, std::optional<fs::path> folder) {
  const fs::path installed = folders_.write / fs::path(project.value_or("")).filename();
  std::error_code unreadable;
  if (folder && is_project(*folder)) {
    restart_ = folder;
  } else if (project && is_project(installed)) {
    restart_ = installed;
  } else if (folder && (!project || fs::exists(*folder, unreadable))) {
    restart_ = folder;
  } else {
    restart_ = folders_.project;
  }
}

void Host::restart_if_requested() {
  if (!restart_) return;
  folders_.project = fs::absolute(*restart_);
  end_sessions();
  if (speaker_ != nullptr) speaker_->silence();
  restart_.reset();
  add_session(folders_);
  start();
}

std::optional<std::string> Host::call_project(const fs::path& folder, std::string_view function,
                                              std::string_view text) {
  if (ending_) script::fail("no project can be called while the script state closes");
  std::optional<std::string> result;
  started_session(folder).vm().run([&](script::State state) {
    const script::Value callee = state.globals()[function];
    if (!callee) script::fail("the project {} has no function '{}'", folder.string(), function);
    result = callee(text).try_as<std::string>();
  });
  return result;
}

Session& Host::add_session(engine::Folders folders) {
  if (!is_project(folders.project)) throw NotAProject(folders.project);
  folders.project = fs::canonical(folders.project);
  engine::HostServices& services = *this;
  return *sessions_.emplace_back(std::make_unique<Session>(std::move(folders), services));
}

// A called project starts at its first call, with a write path of its own for its logs and saves.
Session& Host::started_session(const fs::path& folder) {
  if (!is_project(folder)) throw NotAProject(folder);
  engine::Folders folders = folders_;
  folders.project = fs::canonical(folder);
  for (const auto& running : sessions_) {
    if (running->engine().folders().project == folders.project) return *running;
  }
  folders.write /= "projects" / folders.project.filename();
  fs::create_directories(folders.write);
  Session& added = add_session(std::move(folders));
  added.run_start_up_scripts();
  return added;
}

void Host::intercept_exit() {
  const auto leave = [this](script::State state, script::Value real_exit,
                            script::Values arguments) {
    try {
      if (!ending_) before_exit_();
    } catch (const std::runtime_error& error) {
      errors_(error.what());
      return state.tail_call(real_exit, false);
    }
    return state.tail_call(real_exit, arguments);
  };
  session().vm().run([&](script::State state) {
    const script::Value os = state.globals()["os"];
    os.set("exit", state.named_function("host.exit", leave).bound_to(os["exit"]));
  });
}

void Host::end_sessions() {
  ending_ = true;
  sessions_.clear();
  ending_ = false;
}

}  // namespace gf::host
