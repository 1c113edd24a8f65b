/*
 * Plays the sample game in processes of its own and compares the last screen that each one
 * reports. The steps of a test are Lua, appended to the game's start script together with helpers
 * that press buttons and a final report. All plays of one test share a write folder, so a later
 * play finds what an earlier one saved. Each test runs once for either layout.
 */
#include <gmock/gmock.h>

#include "support/locations.h"
#include "support/process.h"

namespace gf::testing {
namespace {

// A player of the sample game. Each step takes the frames that the game needs to answer it.
constexpr std::string_view kPlayer = R"(
  local function frames() for _ = 1, 2 do GF.main(0) end end
  local function press(...) GF.FindNode("v_story", ...).c_click.action() frames() end
  local function go_on() GF.trig_event "dialogue" frames() end
  local function tell()
    print("SEEN", GF.FindNode("v_story", "status", "coins").text,
      GF.FindNode("v_story", "answers").childCount, GF.getUI "v_shop" ~= nil,
      GF.FindNode("v_story", "dialogue", "line").text)
  end
  frames()
)";

class SampleSaves : public ::testing::TestWithParam<std::string> {
 protected:
  SampleSaves() {
    std::filesystem::copy(source_dir() / "sample", dir / "game",
                          std::filesystem::copy_options::recursive);
    // Kept in memory because each play writes the script anew: the steps of one play never reach
    // the next.
    start = dir.read("game/script/gamestart.lua").append(kPlayer);
  }

  std::string play(const std::string& steps) {
    dir.write("game/script/gamestart.lua", start + steps + " tell()");
    const Finished result = Process(gf_command(dir / "game", dir / "write", {"--frames", "0"}),
                                    {"GF_SAMPLE_LAYOUT=" + GetParam()})
                                .wait();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, ::testing::Not(::testing::ContainsRegex("error|Warning")));
    // The last report counts, up to the end of the output, so the matchers must allow for the line
    // break behind it.
    return result.out.substr(result.out.rfind("SEEN"));
  }

  TempDir dir;
  std::string start;
};

TEST_P(SampleSaves, TheStoryGoesOnAfterTheLoadButtonAndInANewProcess) {
  using ::testing::StartsWith;
  const auto at_the_landing = StartsWith("SEEN\tCoins: 13\t3\tfalse\tWell, what will it be?");
  EXPECT_THAT(play(R"(go_on() go_on() press("answers", "Help haul in the nets") go_on() press "Save"
                      press("answers", "See the pedlar's wares") GF.trig_event("buy", LANTERN) frames()
                      press "Load")"),
              at_the_landing);
  // No steps at all: the game's own start has to bring the saved screen back.
  EXPECT_THAT(play(""), at_the_landing);

  play(R"(press("answers", "Board the ferry") go_on() press "Save")");
  EXPECT_THAT(play(""), StartsWith(GetParam() == "new" ? "SEEN\tCoins: 1\t0\tfalse\tYou cross"
                                                       : "SEEN\tCoins: 1\t0\tfalse\tThe road"));
}

// The screens are not saved: what the story waits on brings them back, the line under the shop too.
TEST_P(SampleSaves, TheShopComesBackWithTheLineUnderItAfterALoad) {
  const std::string in_the_shop = R"(go_on() go_on() press("answers", "See the pedlar's wares"))";
  const std::string shown = play(in_the_shop);
  EXPECT_THAT(shown, ::testing::MatchesRegex("SEEN\tCoins: 8\t0\ttrue\t[A-Z].*\n"));
  // The first play pressed no Save, so the same steps fit again from the beginning. Leaving the
  // shop before the load makes sure that the load is what opens it.
  EXPECT_EQ(play(in_the_shop + R"( press "Save" GF.trig_event "leave_shop" frames() press "Load")"),
            shown);
  EXPECT_EQ(play(""), shown);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleSaves, ::testing::Values("older", "new"));

}  // namespace
}  // namespace gf::testing
