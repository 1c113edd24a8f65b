/*
 * Builds the games and repositories that the launcher tests work on, with the real git and the
 * project's own scripts. Commands go through `run_tool`, which throws on failure, so a broken
 * setup ends a test at once. A `GameOrigin` owns a temporary repository that has a commit from its
 * construction on; `install` and `pack` hand out what was committed last.
 */
#include "launcher/game_origin.h"

#include <fmt/core.h>

#include <random>

#include "platform/files.h"
#include "support/locations.h"
#include "support/process.h"

namespace gf::testing {

namespace fs = std::filesystem;

std::string run_tool(std::vector<std::string> command) {
  const std::string name = command.front();
  // Keeps the git settings of the user and the machine from changing the results.
  const Finished run =
      Process(std::move(command), {"GIT_CONFIG_GLOBAL=/dev/null", "GIT_CONFIG_NOSYSTEM=1"}).wait();
  if (run.status != 0) throw std::runtime_error(fmt::format("{} failed: {}", name, run.err));
  return run.out;
}

std::string run_git(const fs::path& folder, std::vector<std::string> arguments) {
  // Options for git itself have to stand before the subcommand.
  arguments.insert(arguments.begin(), {"git", "-C", folder, "-c", "user.name=Test", "-c",
                                       "user.email=test@example.invalid", "-c", "gc.auto=0"});
  return run_tool(std::move(arguments));
}

Files files_in(const fs::path& folder) {
  Files files;
  // The walk does not enter linked folders, so a link to `/` adds nothing.
  for (auto walk = fs::recursive_directory_iterator(folder); walk != end(walk); ++walk) {
    if (walk->path().filename() == ".git") walk.disable_recursion_pending();
    if (walk->is_regular_file()) {
      files[walk->path().lexically_relative(folder)] = *platform::read_file(walk->path());
    }
  }
  return files;
}

Files game_files(int count, std::string_view version) {
  // Seeded by the version, so the same version gives the same files again within a run.
  std::minstd_rand random(std::hash<std::string_view>()(version));
  Files files = {{"script/gameinit.lua", fmt::format("print 'playing {}'", version)},
                 {"script/gamestart.lua", "os.exit(0)"}};
  for (int i = 0; i < count; ++i) {
    // File 123 is data/01/0123.lua.
    std::string& text = files[fmt::format("data/{:02}/{:04}.lua", i / 100, i)];
    while (text.size() < 2048) text += fmt::format("row[{}] = \"{}\"\n", random() % 9999, version);
  }
  return files;
}

void write_launcher(const fs::path& folder, const fs::path& archive) {
  fs::copy(source_dir() / "loader", folder, fs::copy_options::recursive);
  fs::copy(archive, folder / "image/0001.mcf");
}

GameOrigin::GameOrigin(const Files& first_version) {
  run_git(path(), {"init", "--initial-branch=master"});
  commit(first_version);
}

void GameOrigin::commit(const Files& files) const {
  // `--ignore-unmatch` lets the first commit pass, when there is nothing to remove.
  run_git(path(), {"rm", "-r", "--quiet", "--ignore-unmatch", "."});
  for (const auto& [name, content] : files) folder_.write(name, content);
  run_git(path(), {"add", "--all"});
  run_git(path(), {"commit", "--quiet", "--message=A version"});
}

void GameOrigin::install(const fs::path& folder, const std::string& url) const {
  // `--no-local` makes git transfer the objects, where it would otherwise hard-link those of the
  // origin.
  run_git(path(), {"clone", "--no-local", ".", folder});
  run_git(folder, {"remote", "set-url", "origin", url});
}

void GameOrigin::pack(const fs::path& archive, const std::string& url) const {
  run_tool({source_dir() / "tools/pack-game.sh", path(), url, archive});
}

}  // namespace gf::testing
