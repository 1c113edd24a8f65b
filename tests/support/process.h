#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace gf::testing {

struct Finished {
  int status;  // the exit status, or minus the signal that ended it
  std::string out;
  std::string err;
};

// A child process, working in a folder of its own. It is killed if it outlives this object.
class Process {
 public:
  // `environment` holds NAME=VALUE entries that are added to this process's own.
  explicit Process(std::vector<std::string> command, std::vector<std::string> environment = {});
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  pid_t id() const { return id_; }
  std::string output() const { return folder_.read("stdout"); }
  bool wait_for_output(std::string_view text) const;

  Finished wait();
  Finished kill();

 private:
  TempDir folder_;
  pid_t id_ = 0;
};

// Polls until the condition holds. The limit only keeps a broken test from hanging.
bool eventually(const std::function<bool()>& condition,
                std::chrono::seconds limit = std::chrono::seconds(60));

// The command for a headless gf whose frames take 16 ms of game time.
std::vector<std::string> gf_command(const std::filesystem::path& project,
                                    const std::filesystem::path& write_dir,
                                    const std::vector<std::string>& more = {});

Finished run_gf(const std::filesystem::path& project, const std::filesystem::path& write_dir,
                int frames);

// What a game's scripts have said with a line "SAID ...", among the framework's own lines.
std::vector<std::string> said(const std::string& output);

}  // namespace gf::testing
