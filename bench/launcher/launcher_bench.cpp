#include <algorithm>
#include <chrono>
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

constexpr int kFiles = 2000;

// A shipped game, every file of which has changed since on a server.
struct Release {
  Release() {
    origin.pack(archive, server.url());
    origin.commit(testing::game_files(kFiles, "second"));
    testing::run_git(origin.path(), {"gc"});
  }

  testing::GameOrigin origin{testing::game_files(kFiles, "first")};
  testing::GitServer server{origin.path(), "git"};
  testing::TempDir folder;
  fs::path archive = folder / "game.zip";
};

const Release& release() {
  static const Release made;
  return made;
}

void unpack(const fs::path& game) {
  launcher::unpack(release().archive, game, "8");
}

void unzip(const fs::path& game) {
  testing::run_tool({"unzip", "-q", release().archive, "-d", game});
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
    Work work, Work prepare = [](const fs::path&) {}) {
  return [=](benchmark::State& timer) {
    release();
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
  testing::write_launcher(launcher.path(), release().archive);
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

const Ratio kUnpacking("launcher: unpacking 2,000 files / unzip", on_new_folder(unpack),
                       on_new_folder(unzip), 1.5);
const Ratio kUpdate("launcher: updating 2,000 files / git fetch and git reset --hard",
                    on_new_folder(update, unpack), on_new_folder(update_with_git, unpack), 1.5);
const Figure kPace("launcher: longest frame during that update / a sixtieth of a second",
                   longest_frame_of_an_update, 1);

}  // namespace
}  // namespace gf::bench
