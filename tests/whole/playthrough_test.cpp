// The product as a player meets it, from the first start to a game taken up again: the shipped
// launcher unpacks the sample and updates it, restarts into it, and the game logs in; the player
// plays with a real pointer on a real window, saves, and loses the process; a new process takes the
// story up again from the save.
//
// The game is observed only as the player sees it: parts of the screen are compared with what they
// showed at known moments earlier in the same test.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "net/game_servers.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/virtual_display.h"

namespace gf::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Area = VirtualDisplay::Area;
using Picture = std::vector<std::uint32_t>;

// Where the sample's screen has them, with the window in the top-left corner at its own size.
constexpr Area kPurse{60, 28, 300, 56};
constexpr Area kNotice{636, 28, 200, 56};
constexpr Area kDialogue{60, 540, 1160, 152};
constexpr Area kAnswers{860, 332, 360, 192};
constexpr const char* kGoOn = "640 616";
constexpr const char* kSave = "432 56";
constexpr const char* kHaulInTheNets = "1040 360";

class Playthrough : public ::testing::TestWithParam<std::string> {
 protected:
  // The launcher, as the player starts it: with no project.
  std::unique_ptr<Process> start() {
    std::vector<std::string> environment = display.environment();
    environment.push_back("GF_SAMPLE_LOGIN=" + login.url());
    environment.push_back("GF_SAMPLE_LAYOUT=" + GetParam());
    auto game = std::make_unique<Process>(
        std::vector<std::string>{binary_dir() / "gf", "--write-dir", dir / "write"}, environment);
    if (!game->wait_for_output(fmt::format("Online as player\t{}\n", LoginServer::kPlayerId))) {
      throw std::runtime_error("the game did not log in: " + game->kill().out);
    }
    display.place_window(1280, 720);
    return game;
  }

  // What the area shows once it has stopped changing, such as after a line has faded in.
  Picture settled(Area area) const {
    Picture last = display.picture(area);
    const bool still = eventually([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      return std::exchange(last, display.picture(area)) == last;
    });
    if (!still) throw std::runtime_error("the screen does not settle");
    return last;
  }

  bool shows(Area area, const Picture& picture) const {
    return eventually([&] { return display.picture(area) == picture; });
  }

  // Clicks there, and waits until the area shows something else and has settled. A click that
  // changes nothing ends the test: all that would follow depends on it.
  Picture click(const char* place, Area changed) const {
    const Picture before = settled(changed);
    display.act(fmt::format("mousemove {} click 1", place));
    if (!eventually([&] { return display.picture(changed) != before; })) {
      throw std::runtime_error(fmt::format("a click at {} changed nothing", place));
    }
    return settled(changed);
  }

  // From the landing, where the ferryman asks, and back: five coins more.
  Picture earn_wages(const Picture& landing) const {
    click(kHaulInTheNets, kAnswers);
    settled(kDialogue);
    const Picture purse = click(kGoOn, kPurse);
    EXPECT_TRUE(shows(kAnswers, landing));
    return purse;
  }

  const VirtualDisplay display;
  Gate gate;
  LoginServer login{gate};
  TempDir dir;
};

TEST_P(Playthrough, InstallUpdatePlayOnlineSaveLoseTheProcessAndGoOn) {
  Picture landing, saved_purse, later_purse;
  {
    const std::unique_ptr<Process> game = start();
    EXPECT_THAT(game->output(), HasSubstr("The Last Ferry 1.1\n"));  // the archive holds 1.0
    const Picture first_purse = settled(kPurse);
    const Picture no_answers = settled(kAnswers);

    click(kGoOn, kDialogue);
    landing = click(kGoOn, kAnswers);
    ASSERT_NE(landing, no_answers);
    saved_purse = earn_wages(landing);
    click(kSave, kNotice);
    later_purse = earn_wages(landing);

    ASSERT_NE(first_purse, saved_purse);
    ASSERT_NE(saved_purse, later_purse);
    const Finished run = game->kill();
    EXPECT_THAT(run.out, Not(HasSubstr("error")));
    EXPECT_EQ(run.err, "");
  }

  const std::unique_ptr<Process> game = start();
  ASSERT_TRUE(shows(kPurse, saved_purse)) << "the purse is not as it was saved";
  ASSERT_TRUE(shows(kAnswers, landing)) << "the story is not where it was saved";
  EXPECT_EQ(earn_wages(landing), later_purse) << "the story does not go on from the save";

  display.ask_window_to_close();
  const Finished run = game->wait();
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, Not(HasSubstr("error")));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(login.tokens().size(), 2U);
  EXPECT_EQ(gate.handshakes().size(), 2U);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Playthrough, ::testing::Values("older", "new"));

}  // namespace
}  // namespace gf::testing
