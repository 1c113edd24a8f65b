/*
 * Writes numbered log lines to two channels, the game log and the battle log, and flushes after
 * each line. start() must come before the first game line, as it opens the first file, while the
 * battle log is opened by the first line sent to it. Both channels share one clock reading, so the
 * elapsed time in a line counts from the last line of either.
 */
#include "core/log/game_log.h"

#include <fmt/core.h>

#include <utility>

#include "engine/local_time.h"

namespace gf::core {
namespace {

constexpr std::string_view kHeader = "id,类型,日期,时间,距上一个log时间,信息";
constexpr const char* kTimeFormat = "%Y/%m/%d %H:%M:%S";

}  // namespace

void GameLog::Channel::open(std::string new_path) {
  // Reopening the same path keeps the flag, so a file that already failed is not reported again.
  // Opening empties the file.
  if (new_path != path) failed = false;
  path = std::move(new_path);
  file = std::ofstream(path, std::ios::binary);
}

void GameLog::Channel::write(std::string_view line, const ReportFailure& report) {
  file << line << '\n' << std::flush;
  if (!file && !std::exchange(failed, true)) report(path);
}

GameLog::GameLog(std::string folder, const engine::Clock& clock)
    : folder_(std::move(folder)), clock_(clock), previous_seconds_(clock.processor_seconds()) {}

std::string GameLog::game_file_path(std::int64_t number) const {
  return number == 0 ? folder_ + "game.csv" : fmt::format("{}game{}.csv", folder_, number);
}

void GameLog::start(const ReportFailure& report) {
  game_.open(game_file_path(0));
  game_.write(kHeader, report);
}

void GameLog::write(bool to_battle_log, std::string_view level, std::string_view message,
                    const ReportFailure& report) {
  if (to_battle_log && !battle_.file.is_open()) battle_.open(folder_ + "battle.log");

  Channel& channel = to_battle_log ? battle_ : game_;
  const double now = clock_.processor_seconds();
  const double elapsed = now - std::exchange(previous_seconds_, now);
  const std::int64_t id = channel.next_id++;
  channel.write(fmt::format("{},{},{},{:.6f},{:.6f},\"{}\"", id, level,
                            engine::local_time_text(clock_.wall_seconds(), kTimeFormat), now,
                            elapsed, message),
                report);

  // Ids start at 1 here, so with 50000 lines per file, id 49999 is the last in game.csv and 50000
  // the first in game1.csv.
  if (!to_battle_log && (id + 1) % kLinesPerFile == 0) {
    game_.open(game_file_path((id + 1) / kLinesPerFile));
  }
}

void GameLog::close_battle_log() {
  battle_.file.close();
}

}  // namespace gf::core
