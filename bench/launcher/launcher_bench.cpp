#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "harness/targets.h"
#include "launcher/game_origin.h"
#include "launcher/git_server.h"
#include "launcher/unpacking.h"
#include "platform/files.h"
#include "platform/git/client.h"
#include "support/test_host.h"

namespace gf::bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Work = std::function<void(const fs::path& game)>;

constexpr int kUnpacked =
    2000;  // files in the archive that the unpacking and the pace are timed on

// A shipped game, every file of which has changed since on a server.
struct Release {
  explicit Release(int files) : origin(testing::game_files(files, "first")) {
    origin.pack(archive, server.url());
    origin.commit(testing::game_files(files, "second"));
    testing::run_git(origin.path(), {"gc"});
  }

  testing::GameOrigin origin;
  testing::GitServer server{origin.path(), "git"};
  testing::TempDir folder;
  fs::path archive = folder / "game.zip";
};

// Made at its first use, once for each number of files.
const Release& release(int files) {
  static std::map<int, std::unique_ptr<Release>> made;
  std::unique_ptr<Release>& release = made[files];
  if (!release) release = std::make_unique<Release>(files);
  return *release;
}

Work unpack(int files) {
  return [=](const fs::path& game) { launcher::unpack(release(files).archive, game, "8"); };
}

void unzip(const fs::path& game) {
  testing::run_tool({"unzip", "-q", release(kUnpacked).archive, "-d", game});
}

void update(const fs::path& game) {
  platform::git::Client client;
  client.start({game, "fetch"});
  while (client.busy()) {
    std::this_thread::sleep_for(1ms);
    const std::string news = client.poll(0).value_or("");
    if (news.find("error") != std::string::npos) throw std::runtime_error(news);
  }
}

void update_with_git(const fs::path& game) {
  testing::run_git(game, {"fetch", "origin", "master"});
  testing::run_git(game, {"reset", "--hard", "origin/master"});
}

// Times `work` on a new folder. What was written before it is flushed first, so as not to count.
Measurement on_new_folder(
    int files, Work work, Work prepare = [](const fs::path&) {}) {
  return [=](benchmark::State& timer) {
    release(files);
    const testing::TempDir folders;
    int round = 0;
    for ([[maybe_unused]] auto _ : timer) {
      timer.PauseTiming();
      const fs::path game = folders / std::to_string(round++);
      prepare(game);
      platform::flush_file_system(folders.path());
      timer.ResumeTiming();
      work(game);
    }
  };
}

// As a share of a frame at 60 a second. The first frame, which unpacks the game, is left out.
double longest_frame_of_an_update() {
  const testing::TempDir launcher;
  testing::write_launcher(launcher.path(), release(kUnpacked).archive);
  testing::TestHost test(launcher.path());
  test.run_script("function print() end");
  test.host.start();
  test.host.run_frame();

  constexpr std::chrono::duration<double> kFrame = 1s / 60.0;
  Clock::duration longest{};
  while (!test.host.pending_restart()) {
    const Clock::time_point start = Clock::now();
    test.host.run_frame();
    longest = std::max(longest, Clock::now() - start);
    if (!test.errors.empty()) throw std::runtime_error(test.errors.front());
    std::this_thread::sleep_until(start + kFrame);
  }
  return longest / kFrame;
}

const Ratio kUnpacking("launcher: unpacking 2,000 files / unzip",
                       on_new_folder(kUnpacked, unpack(kUnpacked)), on_new_folder(kUnpacked, unzip),
                       1.5);
// Both fetch the same pack over the same loopback server, and write every file anew.
const Ratio kSmallUpdate("launcher: updating 1,000 files / git fetch and git reset --hard",
                         on_new_folder(1000, update, unpack(1000)),
                         on_new_folder(1000, update_with_git, unpack(1000)), 1.15);
const Ratio kLargeUpdate("launcher: updating 10,000 files / git fetch and git reset --hard",
                         on_new_folder(10000, update, unpack(10000)),
                         on_new_folder(10000, update_with_git, unpack(10000)), 1.15);
const Figure kPace("launcher: longest frame during that update / a sixtieth of a second",
                   longest_frame_of_an_update, 1);

}  // namespace
}  // namespace gf::bench
