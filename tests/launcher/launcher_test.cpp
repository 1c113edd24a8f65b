// The launcher as a player meets it: the real program, a real archive and real repositories.
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <set>
#include <thread>

#include "launcher/game_origin.h"
#include "launcher/git_server.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/test_host.h"

namespace gf::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kFiles = 20;

class Launcher : public ::testing::Test {
 protected:
  void ship(const std::string& url) {
    origin.pack(dir / "game.zip", url);
    write_launcher(launcher, dir / "game.zip");
  }

  std::vector<std::string> command() const { return gf_command(launcher, dir / "write"); }

  // Runs until the game has started, and answers the output.
  std::string expect_to_play(const std::string& version, const Files& files) {
    Process process(command());
    EXPECT_TRUE(process.wait_for_output("playing "));
    const Finished run = process.kill();
    EXPECT_THAT(run.out, HasSubstr("playing " + version + "\n"));
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(files_in(game) == files) << "the folder does not hold just version " << version;
    return run.out;
  }

  // Kills a launcher in the middle of its checkout: opening a pipe for writing waits for a reader.
  void kill_while_writing(const std::string& file, const std::string& earlier_file) {
    ASSERT_EQ(::mkfifo((game / file).c_str(), 0600), 0);
    Process process(command());
    ASSERT_TRUE(eventually([&] { return fs::exists(game / earlier_file); }));
    ASSERT_THAT(process.kill().out, Not(HasSubstr("playing")));
    fs::remove(game / file);
  }

  TempDir dir;
  const fs::path launcher = dir / "launcher";
  const fs::path game = dir / "write/vqmt";
  const Files first = game_files(kFiles, "1");
  const Files second = game_files(kFiles - 5, "2");
  GameOrigin origin{first};
};

TEST_F(Launcher, InstallsUpdatesAndPlaysOffline) {
  auto server = std::make_unique<GitServer>(origin.path(), "http");
  ship(server->url());
  origin.commit(second);
  EXPECT_THAT(expect_to_play("2", second), Not(HasSubstr("libgit error")));
  EXPECT_FALSE(fs::exists(dir / "write/z"));  // the copy of the archive that it unpacked

  fs::remove(launcher / "image/0001.mcf");  // it is needed only once
  dir.write("write/z", "left by a launcher that was killed after unpacking");
  EXPECT_THAT(expect_to_play("2", second), HasSubstr("net 100% (0 kb)"));
  EXPECT_FALSE(fs::exists(dir / "write/z"));

  server.reset();
  EXPECT_THAT(expect_to_play("2", second), HasSubstr("libgit error"));
}

TEST_F(Launcher, ARemoteThatStallsHoldsUpNeitherTheGameNorLeaving) {
  TcpListener silent;
  ship(fmt::format("http://127.0.0.1:{}/", silent.port()));
  dir.write("launcher/script/settings.lua", "return { game_name = 'other' }");

  std::vector<TcpPeer> connections;
  for (const bool waits_it_out : {true, false}) {
    TestHost test(launcher);
    test.run_script("function print() end");
    test.host.start();
    test.host.run_frame();
    connections.push_back(silent.accept());
    test.host.run_frame();
    EXPECT_FALSE(test.host.pending_restart());
    if (!waits_it_out) break;  // the host ends with its fetch still connected

    test.clock.wall += 60;
    test.host.run_frame();
    EXPECT_EQ(test.host.pending_restart(), test.write_dir / "other");
  }
}

TEST_F(Launcher, AnArchiveThatCannotBeUnpackedEndsInAnErrorAndNoRestart) {
  ship(origin.path());
  const auto expect_failure = [&](const char* cause) {
    EXPECT_THAT(
        run_gf(launcher, dir / "write", 3).out,
        AllOf(HasSubstr("coroutine error"), HasSubstr(cause), Not(HasSubstr("execute cmd"))));
    EXPECT_FALSE(fs::exists(game / "8"));
  };
  dir.write("launcher/image/0001.mcf", dir.read("game.zip").substr(0, 5000));
  expect_failure("cannot read the archive");
  fs::remove(launcher / "image/0001.mcf");
  expect_failure("image/0001.mcf is missing");
}

TEST_F(Launcher, UnpacksAgainAfterAKill) {
  const Files large = game_files(500, "large");
  origin.commit(large);
  ship(dir / "gone");

  Process process(command());
  ASSERT_TRUE(eventually([&] { return fs::exists(game / "data"); }));
  process.kill();
  expect_to_play("large", large);
}

TEST_F(Launcher, CompletesAKilledCheckoutOfflineDespiteStaleLocks) {
  Files old_version = first, next = second;
  old_version["becomes_a_file/inside"] = old_version["becomes_a_folder"] = "1";
  next["becomes_a_file"] = next["becomes_a_folder/inside"] = next["early"] = next["late"] = "2";
  origin.commit(old_version);
  ship(origin.path());
  expect_to_play("1", old_version);
  origin.commit(next);
  kill_while_writing("late", "early");

  for (const char* lock : {"HEAD", "index", "packed-refs", "refs/heads/master"}) {
    dir.write(fmt::format("write/vqmt/.git/{}.lock", lock), "");
  }
  fs::remove_all(origin.path() / ".git");
  expect_to_play("2", next);
}

TEST_F(Launcher, KeepsThePlayersFilesThroughKillsAndStartsTheUpdate) {
  Files old_version = first, next = second;
  old_version["assets/tracked"] = "1";
  next["assets"] = next["added"] = next["early"] = next["late"] = "2";
  next["script/gameinit.lua"] = "require 'gf' print 'playing 2'";
  origin.commit(old_version);
  ship(origin.path());
  expect_to_play("1", old_version);
  const Files players = {{"assets/mine", "mine 1"}, {"added", "mine 2"}};
  for (const auto& [name, content] : players) dir.write("write/vqmt/" + name, content);

  const auto expect_players_files = [&] {
    std::multiset<std::string> contents;
    for (const auto& [name, content] : files_in(game)) contents.insert(content);
    for (const auto& [name, content] : players) EXPECT_TRUE(contents.contains(content)) << name;
  };
  origin.commit(next);
  kill_while_writing("late", "early");
  expect_players_files();
  for (int delay = 0; delay < 2000; delay += 25) {
    Process process(command());
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const bool started = process.kill().out.find("playing") != std::string::npos;
    expect_players_files();
    if (started) break;
  }

  next["assets.kept-by-update/mine"] = "mine 1";
  next["added.kept-by-update"] = "mine 2";
  expect_to_play("2", next);
  // The game's start empties the game log, which would lose these.
  EXPECT_THAT(dir.read("write/log/update.log"),
              AllOf(HasSubstr(" kept: the player's \"assets\" is now \"assets.kept-by-update\"\n"),
                    HasSubstr(" kept: the player's \"added\" is now \"added.kept-by-update\"\n")));
}

TEST_F(Launcher, DoesNotStartAMixThatItCannotMend) {
  Files old_version = first, next = second;
  old_version["big"] = std::string(1 << 20, '1');
  next["big"] = std::string(1 << 20, '2');
  next["added"] = "2";
  origin.commit(old_version);
  ship(origin.path());
  expect_to_play("1", old_version);
  origin.commit(next);

  // Like a full disk, this lets neither version of the big file be written.
  std::vector<std::string> limited = command();
  limited.insert(limited.begin(), {"prlimit", "--fsize=500000"});
  Process process(limited);
  EXPECT_TRUE(process.wait_for_output("cmd queue clear"));
  EXPECT_THAT(process.kill().out, AllOf(HasSubstr("update unfinished"), Not(HasSubstr("playing"))));

  expect_to_play("2", next);
}

// The folder that says the archive is unpacked is the launcher's. A version with a file in its
// place would have the next starts unpack the archive again over the game, and then stop.
TEST_F(Launcher, RefusesAVersionThatPutsAFileInPlaceOfTheMarker) {
  ship(origin.path());
  expect_to_play("1", first);
  Files hostile = second;
  hostile["8"] = "no folder";
  origin.commit(hostile);
  for (int start = 0; start < 2; ++start) {
    EXPECT_THAT(expect_to_play("1", first),
                HasSubstr("libgit error: the version has a file '8' where the folder keeps"));
  }

  origin.commit(second);
  expect_to_play("2", second);

  // As an earlier launcher left it, with that version checked out: the next start unpacks the
  // archive again, and can finish; the update that drops the file leaves the marker.
  origin.commit(hostile);
  fs::remove(game / "8");
  run_git(game, {"fetch", "--quiet"});
  run_git(game, {"reset", "--quiet", "--hard", "origin/master"});
  Files kept = first;
  kept["8.kept-by-update"] = "no folder";
  EXPECT_THAT(expect_to_play("1", kept),
              HasSubstr("kept: the player's \"8\" is now \"8.kept-by-update\""));
  origin.commit(second);
  kept = second;
  kept["8.kept-by-update"] = "no folder";
  expect_to_play("2", kept);
  EXPECT_THAT(expect_to_play("2", kept), Not(HasSubstr("kept:")));
}

// A game is told apart by its origin, and by its history where the origin has moved. The installed
// copy goes on updating from where it was installed from.
TEST_F(Launcher, StartsItsOwnGameFromAMovedOriginButNoOtherGame) {
  ship(origin.path());
  expect_to_play("1", first);

  const GameOrigin moved(first);
  run_git(moved.path(), {"fetch", "--quiet", origin.path(), "master"});
  run_git(moved.path(), {"reset", "--quiet", "--hard", "FETCH_HEAD"});
  fs::remove_all(launcher);
  moved.pack(dir / "game.zip", moved.path());
  write_launcher(launcher, dir / "game.zip");
  origin.commit(second);
  expect_to_play("2", second);

  const GameOrigin other(game_files(3, "other"));
  fs::remove_all(launcher);
  other.pack(dir / "game.zip", other.path());
  write_launcher(launcher, dir / "game.zip");
  Process process(command());
  EXPECT_TRUE(process.wait_for_output("holds another game"));
  EXPECT_THAT(process.kill().out, Not(HasSubstr("playing")));
  EXPECT_TRUE(files_in(game) == second);
}

// Each game keeps its data in a folder of its own, unless an earlier version installed it in the
// data folder itself, where all games kept their data: then it stays there.
TEST_F(Launcher, GamesOfDifferentNamesShareNoDataButAnEarlierInstallKeepsItsOwn) {
  origin.commit({{"script/gameinit.lua", R"(
    local GF = require "gf"
    GF.Init_GlobalConfig()
    local runs = GF.GetConfig "runs" or 0
    GF.SetConfig("runs", runs + 1)
    print(("playing after %d runs in %s"):format(runs, GF.WritePath "")))"},
                 {"script/gamestart.lua", "os.exit(0)"}});
  origin.pack(dir / "game.zip", origin.path());
  const fs::path data = dir / "data/gf";
  const auto play = [&](const std::string& name, std::vector<std::string> command) {
    const fs::path copy = dir / ("launcher-" + name);
    if (!fs::exists(copy)) write_launcher(copy, dir / "game.zip");
    dir.write(copy / "script/settings.lua", fmt::format("return {{ game_name = '{}' }}", name));
    command.insert(command.begin(), {binary_dir() / "gf", copy, "--headless"});
    Process process(command, {"XDG_DATA_HOME=" + (dir / "data").string()});
    EXPECT_TRUE(process.wait_for_output("playing"));
    const Finished run = process.kill();
    EXPECT_EQ(run.err, "");
    return run.out.substr(run.out.find("playing"));
  };
  const auto played = [&](int runs, const fs::path& write) {
    return fmt::format("playing after {} runs in {}/\n", runs, write.string());
  };

  EXPECT_EQ(play("vqmt", {"--write-dir", data}), played(0, data));  // as earlier versions did
  EXPECT_EQ(play("a", {}), played(0, data / "a"));
  EXPECT_EQ(play("b", {}), played(0, data / "b"));
  EXPECT_EQ(play("a", {}), played(1, data / "a"));
  EXPECT_EQ(play("vqmt", {}), played(1, data));
  EXPECT_TRUE(fs::exists(data / "a/a/script/gameinit.lua"));
  EXPECT_FALSE(fs::exists(data / "vqmt/vqmt"));
}

TEST(ShippedLauncher, UpdatesTheSampleAndStartsIt) {
  const TempDir write;
  Process process({binary_dir() / "gf", "--headless", "--write-dir", write.path()});
  EXPECT_TRUE(process.wait_for_output("The Last Ferry"));
  const Finished run = process.kill();
  EXPECT_THAT(run.out, HasSubstr("The Last Ferry 1.1"));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run_git(write / "vqmt", {"show", "HEAD@{1}:script/version.lua"}), "return \"1.0\"\n");
}

}  // namespace
}  // namespace gf::testing
