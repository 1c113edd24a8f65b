// The README's recipes, followed in its own order as a newcomer would: the sample game through the
// launcher (what ./run.sh runs once it has built gf), a first game, and shipping it.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "launcher/game_origin.h"
#include "launcher/git_server.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/recipes.h"
#include "support/test_host.h"

namespace gf::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(Readme, FirstGamePlaysToItsEnd) {
  const std::string readme = document("README.md");
  const TempDir dir;
  for (const char* file : {"hello/script/gameinit.lua", "hello/script/gamestart.lua"}) {
    dir.write(file, listing_after(readme, file));
  }

  TestHost game(dir / "hello");
  game.host.start();
  engine::Engine& engine = game.host.session().engine();
  for (const char* line : {"You wake at the river.", "A boat is waiting.", "The end."}) {
    game.host.run_frame();
    EXPECT_EQ(engine.stage().root().children().at(0)->text.text, line);
    engine.pointer().move_to({100, 100});
    engine.pointer().press();
    engine.pointer().release();
  }
  EXPECT_EQ(game.errors, std::vector<std::string>{});
}

// After ./run.sh has installed the sample, from the repository's top folder.
class ShippingFromTheReadme : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    Process sample({binary_dir() / "gf", "--headless", "--write-dir", write});
    ASSERT_TRUE(sample.wait_for_output("The Last Ferry"));
    sample.kill();
    sample_version = run_git(write / "vqmt", {"rev-parse", "HEAD"});
    if (GetParam() == "git") server = std::make_unique<GitServer>(origin.path(), "git");
  }

  std::string url() const { return server ? server->url() : origin.path().string(); }

  // The README's lines, with the reader's own game, URL and folders in them. The launcher becomes
  // the shell, so that killing one kills the other.
  std::string recipe() const {
    std::string lines = indented_after(document("README.md"), "**To ship your own game**");
    lines = replaced(lines, "path/to/game", origin.path().string());
    lines = replaced(lines, "https://example.com/game.git", url());
    lines = replaced(lines, "my-launcher", (dir / "my-launcher").string());
    return replaced(lines, "build/gf ",
                    fmt::format("exec {} --headless --write-dir {} ",
                                (binary_dir() / "gf").string(), write.string()));
  }

  // Until the game has started; the test's game then leaves at once.
  static Finished play(const std::string& lines) {
    Process process({"bash", "-euo", "pipefail", "-c", "cd \"$0\"\n" + lines, source_dir()});
    return process.wait_for_output("playing ") ? process.wait() : process.kill();
  }

  TempDir dir;
  const fs::path write = dir / "write";
  GameOrigin origin{game_files(3, "1")};
  std::unique_ptr<GitServer> server;
  std::string sample_version;
};

TEST_P(ShippingFromTheReadme, InstallsUpdatesAndStartsTheAuthorsGame) {
  const std::string lines = recipe();
  const Finished first = play(lines);
  EXPECT_THAT(first.out, AllOf(HasSubstr("playing 1\n"), Not(HasSubstr("The Last Ferry"))));
  EXPECT_EQ(first.err, "");

  origin.commit(game_files(3, "2"));
  const std::string start = lines.substr(lines.rfind('\n', lines.size() - 2) + 1);
  EXPECT_THAT(play(start).out, HasSubstr("playing 2\n"));
  EXPECT_EQ(run_git(write / "vqmt", {"rev-parse", "HEAD"}), sample_version);
}

// As the recipe was before it named the game: the sample already lies in that folder.
TEST_P(ShippingFromTheReadme, NeverStartsAnotherGameInstalledUnderTheSameName) {
  std::string lines = recipe();
  const std::size_t naming = lines.find("echo ");
  lines.erase(naming, lines.find('\n', naming) + 1 - naming);

  Process launcher({"bash", "-euo", "pipefail", "-c", "cd \"$0\"\n" + lines, source_dir()});
  ASSERT_TRUE(launcher.wait_for_output("holds another game"));
  const Finished run = launcher.kill();
  EXPECT_THAT(run.out, AllOf(HasSubstr(url()), Not(HasSubstr("The Last Ferry")),
                             Not(HasSubstr("playing")), Not(HasSubstr("execute cmd"))));
  EXPECT_EQ(run_git(write / "vqmt", {"rev-parse", "HEAD"}), sample_version);
}

INSTANTIATE_TEST_SUITE_P(FromALocalPathAndFromGitDaemon, ShippingFromTheReadme,
                         ::testing::Values("path", "git"));

}  // namespace
}  // namespace gf::testing
