#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/display/pointer.h"
#include "engine/display/stage.h"
#include "engine/random.h"
#include "engine/text/text_input.h"
#include "script/script.h"

namespace gf::engine {

class Speaker;
struct Media;

// All absolute.
struct Folders {
  std::filesystem::path project;
  std::filesystem::path framework;  // res/common
  std::filesystem::path write;
  std::filesystem::path work;
};

// What the engine asks of the program that it runs in.
class HostServices {
 public:
  virtual ~HostServices() = default;

  virtual const Clock& clock() const = 0;

  // Null when the game runs silent.
  virtual Speaker* speaker() = 0;

  // An error that no script caught. The run goes on, and ends as a failure.
  virtual void report_error(std::string_view message) = 0;

  // Takes effect at the end of the frame.
  virtual void request_restart(std::optional<std::string> project,
                               std::optional<std::filesystem::path> folder) = 0;

  // Calls a global function of the project in `folder`; answers its result if that is a string.
  virtual std::optional<std::string> call_project(const std::filesystem::path& folder,
                                                  std::string_view function,
                                                  std::string_view text) = 0;
};

// The engine as one running project has it. It outlives that project's VM.
class Engine {
 public:
  Engine(Folders folders, HostServices& host);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // Makes this the engine of the VM, and gives the VM the module `engine`.
  void attach(script::State state);
  static Engine& of(script::State state);

  const Folders& folders() const { return folders_; }
  const Clock& clock() const { return host_.clock(); }
  HostServices& host() { return host_; }
  Random& random() { return random_; }
  Stage& stage() { return stage_; }
  Pointer& pointer() { return pointer_; }
  TextInput& keyboard() { return keyboard_; }
  Media& media() { return *media_; }

  // Warns of the bad images, fonts and sounds that have been met since the last call.
  void print_complaints(script::State state);

  void set_frame_entry(script::Function entry) { frame_entry_ = script::Ref(entry); }
  void run_frame(script::State state);

  // Runs script code on the engine's behalf: an error is reported to the host, and goes no further.
  void run_hook(script::State state, const std::function<void()>& hook);

 private:
  Folders folders_;
  HostServices& host_;
  Random random_;
  Stage stage_;
  Pointer pointer_{stage_};
  TextInput keyboard_;
  std::unique_ptr<Media> media_;
  script::Ref frame_entry_;
};

}  // namespace gf::engine
