#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/engine.h"
#include "host/session.h"

namespace gf::host {

class NotAProject : public std::runtime_error {
 public:
  explicit NotAProject(const std::filesystem::path& folder);
};

// Runs a project frame by frame, with the other projects that it calls, across restarts.
class Host : private engine::HostServices {
 public:
  using ErrorSink = std::function<void(std::string_view)>;

  // Makes the project's script state; no script has run yet. Throws NotAProject.
  Host(engine::Folders folders, engine::Clock& clock, ErrorSink errors);
  ~Host() override;

  // Without one, the game runs silent. It must outlive the host.
  void set_speaker(engine::Speaker& speaker) { speaker_ = &speaker; }

  // For when the project ends the process with `os.exit`. It counts from the next start().
  void call_before_exit(std::function<void()> last_step) { before_exit_ = std::move(last_step); }

  // Runs the start-up scripts. Throws script::Error when one fails.
  void start();
  void run_frame();

  // The folder that a script has asked to restart into.
  const std::optional<std::filesystem::path>& pending_restart() const { return restart_; }
  // Between frames only. Throws as the constructor and start() do.
  void restart_if_requested();

  Session& session() { return *sessions_.front(); }

 private:
  const engine::Clock& clock() const override { return clock_; }
  engine::Speaker* speaker() override { return speaker_; }
  void report_error(std::string_view message) override { errors_(message); }
  void request_restart(std::optional<std::string> project,
                       std::optional<std::filesystem::path> folder) override;
  std::optional<std::string> call_project(const std::filesystem::path& folder,
                                          std::string_view function,
                                          std::string_view text) override;

  Session& add_session(engine::Folders folders);
  Session& started_session(const std::filesystem::path& folder);
  void intercept_exit();
  void end_sessions();

  engine::Folders folders_;
  engine::Clock& clock_;
  ErrorSink errors_;
  engine::Speaker* speaker_ = nullptr;
  std::function<void()> before_exit_;
  std::optional<std::filesystem::path> restart_;
  bool ending_ = false;
  std::vector<std::unique_ptr<Session>> sessions_;  // the project's first, then those it called
};

}  // namespace gf::host
