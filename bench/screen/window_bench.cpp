// What it takes to show every prefab in a real window. The aims are for Mesa's software renderer.
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

#include "harness/targets.h"
#include "support/locations.h"
#include "support/virtual_display.h"

namespace gf::bench {
namespace {

using namespace testing;

constexpr int kRounds = 5;

struct FirstFrame {
  double seconds;
  double peak_mebibytes;
};

// Scans the status word by word for VmHWM, the peak resident memory that Linux reports in kB, and
// turns it into MiB: 51200 gives 50. A process without that entry, such as one that has ended,
// makes it throw.
double peak_mebibytes(pid_t process) {
  std::ifstream status(fmt::format("/proc/{}/status", process));
  for (std::string word; status >> word;) {
    if (double kibibytes = 0; word == "VmHWM:" && status >> kibibytes) return kibibytes / 1024;
  }
  throw std::runtime_error("the game has ended");
}

FirstFrame start_game(const VirtualDisplay& display) {
  const TempDir write;
  const auto shown = [&] { return display.color_at(5, 5) == 0x102030; };
  // Without this wait, a window left from the last round could pass for the new one, and the time
  // would be far too short.
  eventually([&] { return !shown(); });  // the window of the round before

  const auto start = std::chrono::steady_clock::now();
  const Process game(
      {binary_dir() / "gf", source_dir() / "tests/host/controls", "--write-dir", write.path()},
      display.environment());
  if (!eventually(shown)) throw std::runtime_error("the game shows nothing");
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  // The memory is read while `game` is in scope, since the entry in /proc goes away with the
  // process.
  return {taken.count(), peak_mebibytes(game.id())};
}

// Makes a closure that keeps the least value of the chosen member. The first start seeds it and
// the loop makes four more, all on one display.
auto best(double FirstFrame::*figure) {
  return [figure] {
    const VirtualDisplay display;
    double least = start_game(display).*figure;
    for (int round = 1; round < kRounds; ++round) {
      least = std::min(least, start_game(display).*figure);
    }
    return least;
  };
}

const Figure kTime("screen: seconds to the first frame in a window", best(&FirstFrame::seconds),
                   0.25);
const Figure kMemory("screen: peak MiB in a window", best(&FirstFrame::peak_mebibytes), 100);

}  // namespace
}  // namespace gf::bench
