// The game log, which goes on in a new file every kLinesPerFile lines, and the battle log.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "engine/clock.h"

namespace gf::core {

class GameLog {
 public:
  static constexpr std::int64_t kLinesPerFile = 50000;

  // Told once of each file that cannot be opened or written. That file's lines are dropped.
  using ReportFailure = std::function<void(const std::string& path)>;

  // `folder` ends in a slash.
  GameLog(std::string folder, const engine::Clock& clock);

  // File 0 is the first, which has the header.
  std::string game_file_path(std::int64_t number) const;

  void start(const ReportFailure& report);
  void write(bool to_battle_log, std::string_view level, std::string_view message,
             const ReportFailure& report);
  void close_battle_log();

  std::int64_t next_game_id() const { return game_.next_id; }
  std::int64_t next_battle_id() const { return battle_.next_id; }

 private:
  struct Channel {
    std::int64_t next_id;
    std::string path;
    std::ofstream file;
    bool failed = false;

    void open(std::string new_path);
    void write(std::string_view line, const ReportFailure& report);
  };

  std::string folder_;
  const engine::Clock& clock_;
  double previous_seconds_;
  Channel game_{1};
  Channel battle_{0};
};

}  // namespace gf::core
