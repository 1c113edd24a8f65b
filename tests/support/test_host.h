#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "support/temp_dir.h"

namespace gf::testing {

// Time passes only when a frame begins or a test says so.
struct ManualClock : engine::Clock {
  std::int64_t frame_time = 16;
  std::int64_t game = 0;
  double processor = 0;
  std::int64_t wall = 1'700'000'000;

  void begin_frame() override { game += frame_time; }
  std::int64_t game_time() const override { return game; }
  double processor_seconds() const override { return processor; }
  std::int64_t wall_seconds() const override { return wall; }
};

// The real host inside this process, with a manual clock and folders of its own.
struct TestHost {
  // By default on tests/project, whose start-up scripts do nothing.
  TestHost();
  explicit TestHost(const std::filesystem::path& project);

  void run(const std::function<void(script::State)>& body) { host.session().vm().run(body); }
  void run_script(std::string_view source);

  TempDir write_dir;
  TempDir work_dir;
  ManualClock clock;
  std::vector<std::string> errors;  // those that reached the host
  host::Host host;
};

// The project that a test or benchmark script runs in: the folder `project` beside it, or else
// tests/project.
std::filesystem::path project_for(const std::filesystem::path& script);

}  // namespace gf::testing
