// Saves that are written by one process and loaded by another.
#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <random>
#include <regex>
#include <thread>

#include "support/locations.h"
#include "support/process.h"

namespace gf::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

// Gives each test a copy of the test project and one write folder. Every run is a new process on
// that folder, so only what was saved there passes from one run to the next.
class SaveProcesses : public ::testing::Test {
 protected:
  SaveProcesses() {
    std::filesystem::copy(source_dir() / "tests/save/project", dir / "game",
                          std::filesystem::copy_options::recursive);
  }

  // Writes the script behind a common opening and returns the project's path. The layout is set
  // before the game is required. In the opening, doubled braces stand for single ones, as fmt
  // demands; the script is an argument, which fmt does not parse, so its braces stay single. Each
  // line said is flushed at once, so that a killed process has still delivered it.
  std::filesystem::path game(bool new_layout, std::string_view script) {
    return dir.write_project("game", fmt::format(R"(
      NEW_DATA_TEST_QRB, SERVER_EVENT_SYNC = {}, false
      require "game"
      function say(...) io.write("SAID ", table.concat({{...}}, " "), "\n") io.flush() end
      function send(...) GF.trig_event(...) GF.main(0) end
      GF.InitGlobalInfo()
      GF.SetCurScript(SCENARIO)
      INDEX = not NEW_DATA_TEST_QRB and 1 or nil
      {})",
                                                 new_layout, script));
  }

  // Returns what the script said, for scripts that should end well. Tests that expect a failure,
  // or need the rest of the output, call run_gf themselves.
  Lines run(std::string_view script, bool new_layout = false) {
    const Finished result = run_gf(game(new_layout, script), dir / "write", 0);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, ::testing::Not(HasSubstr("coroutine error")));
    return said(result.out);
  }

  TempDir dir;
};

// Waits in the hardest place to save: inside a called function, under a pcall, with locals and
// upvalues that change from round to round. Started with 100, the total becomes 101, 103 and 106,
// and each round adds 1 to the hero's hp. Level 0 keeps the file and line out of the error, so the
// caught text is exact.
const std::string kStory = R"(
  local GF, voice = GF, "first"
  function GF.api.ask(word, ...)
    GF.case(1, "answer", function(answer) return answer ~= word end)
    GF.case(2, "leave")
    local chosen = GF.wait_case()
    say(voice, word, chosen, GF.event_info(), ...)
  end
  function GF.api.story(total)
    local me = hero()
    for i, word in ipairs { "a", "b", "c" } do
      say(select(2, pcall(function()
        GF.call("ask", word, "extra")
        total, me.hp = total + i, me.hp + 1
        error("caught " .. total, 0)
      end)))
    end
    say("end", total, hero().hp)
  end
)";

// The answer "x" ends the first round, so the save finds the story waiting in its second, for the
// word "b".
const std::string kPlayAndSave =
    R"(GF.start_program("story", 100) send("answer", "x") GF.Save(1) )";
// The answer "b" equals the word asked for, so the first case turns it down and the story must
// keep waiting. Then "y" ends the second round and "z" the third. If the load fails, nothing is
// said.
const std::string kLoadAndPlay = R"(
  if GF.Load(SCENARIO, 1) then
    for _, answer in ipairs { "b", "y", "z" } do send("answer", answer) end
  end)";

// Replaces every match, not just the first. The pattern is a regular expression, so a literal
// parenthesis needs a backslash.
std::string replaced(const std::string& text, const char* pattern, const char* replacement) {
  return std::regex_replace(text, std::regex(pattern), replacement);
}

// The hero starts with 10 hp. The first process saves 11, and the two rounds after the load make
// 13.
TEST_F(SaveProcesses, AProgramGoesOnFromWhereItWaited) {
  EXPECT_THAT(run(kStory + kPlayAndSave), ElementsAre("first a 1 x extra", "caught 101"));
  EXPECT_THAT(run(kStory + kLoadAndPlay),
              ElementsAre("first b 1 y extra", "caught 103", "first c 1 z extra", "caught 106",
                          "end 106 13"));
}

// Written by an earlier version of the framework: the story above, saved where it waits.
TEST_F(SaveProcesses, FilesOfAnEarlierVersionStillLoad) {
  std::filesystem::copy(source_dir() / "tests/save/earlier", dir / "write",
                        std::filesystem::copy_options::recursive);
  // The story ends with 18 hp after two more rounds, so these files hold 16, unlike a save made by
  // the test above.
  EXPECT_THAT(run(kStory + kLoadAndPlay + R"(
                say(GF.GetGlobalValue "金元宝", GF.GetSlotList(1)[2].name)
                GF.Init_GlobalConfig() say(GF.GetConfig "volume"))"),
              ElementsAre("first b 1 y extra", "caught 103", "first c 1 z extra", "caught 106",
                          "end 106 18", "12 1_0", "7"));
  // The other layout is loaded from the same folder, in a process of its own.
  EXPECT_THAT(run(R"(assert(GF.Load()) say(hero().hp, GF.QueryName(0x80010001).hp,
                                           GF.GetGlobalValue "金元宝"))",
                  true),
              ElementsAre("33 21 9"));
}

// Written by the version that first saved the programs asleep in wait_time: the story above
// beside such a sleeper, with 300 of its 500 left.
TEST_F(SaveProcesses, FilesOfTheVersionThatSavedSleepersStillLoad) {
  std::filesystem::copy(source_dir() / "tests/save/with_sleeping_programs", dir / "write",
                        std::filesystem::copy_options::recursive);
  // The function that sleeps is defined before the load, which has to find it by then. At 299
  // nothing may wake yet; one more makes the 300 that were left.
  EXPECT_THAT(run(kStory + R"(
                function GF.api.doze(name) GF.wait_time(500) say("woke", name) end
                function pass(ms) GF.main(GF.lastTime + ms) end
              )" + kLoadAndPlay +
                  R"(
                pass(299) say "later" pass(1)
                say(GF.GetGlobalValue "金元宝", GF.GetSlotList(1)[2].name)
                GF.Init_GlobalConfig() say(GF.GetConfig "volume"))"),
              ElementsAre("first b 1 y extra", "caught 103", "first c 1 z extra", "caught 106",
                          "end 106 18", "later", "woke sleeper", "14 1_0", "5"));
  EXPECT_THAT(run(R"(assert(GF.Load()) say(hero().hp, GF.QueryName(0x1001ffff).hp,
                                           GF.GetGlobalValue "金元宝"))",
                  true),
              ElementsAre("35 23 11"));
}

// After the load the clock stands at 399 for "later", 400 for the plain sleeper, 499 for "and" and
// 500 for the scaled one. The last 1000 would wake a sleeper that a load had doubled or failed to
// drop.
TEST_F(SaveProcesses, AProgramAsleepInWaitTimeWakesAfterALoad) {
  const std::string sleepers = R"(
    function GF.api.story(name, node) GF.wait_time(600, node) say("woke", name) end
    function pass(ms) GF.main(GF.lastTime + ms) end
  )";
  // At a timeScale of 50 the 200 that pass count as 100, which leaves 500 of 600.
  run(sleepers + R"(
    GF.start_program("story", "plain")
    GF.start_program("story", "scaled", { timeScale = 50 })
    pass(200) GF.Save(1))");
  // What was left: 400 of the plain sleep, and 500 of the scaled one, which goes on unscaled. A
  // load drops the sleepers of the game that it replaces, whether they came from a load or not.
  EXPECT_THAT(run(sleepers + R"(
    GF.start_program("story", "before the loads") pass(0)
    GF.Load(SCENARIO, 1) GF.Load(SCENARIO, 1)
    pass(399) say "later" pass(1) pass(99) say "and" pass(1) pass(1000))"),
              ElementsAre("later", "woke plain", "and", "woke scaled"));
}

// The listeners of "loaded" and of "saved" run in coroutines of their own when a program loads. One
// asleep in wait_time there is kept as a program asleep would be, as one waiting for an event is.
TEST_F(SaveProcesses, AListenerAsleepInWaitTimeIsSavedAndGoesWithTheGameThatALoadReplaces) {
  const std::string listeners = R"(
    function GF.api.doze() GF.wait_time(300) say "woke" end
    function GF.api.waits() GF.wait1 "go" say "went" GF.wait_time(300) say "slept" end
    function GF.api.load_game(index) for _ = 1, LOADS do GF.Load(SCENARIO, index) end end
    function pass(ms) GF.main(GF.lastTime + ms) end
    GF.addListener("doze", "loaded") GF.addListener("waits", "saved")
    LOADS = 1
  )";
  // The first sleeper wakes at 300. Only then does "go" start the second sleep, which the last
  // 1000 outlasts. Were a listener kept twice, its words would come twice.
  const std::string go_on = R"( pass(299) say "later" pass(1) send "go" pass(1000))";
  // The load runs inside a program here, and the game is saved again while the listener that it
  // started is asleep.
  run(listeners + R"(GF.Save(2) GF.start_program("load_game", 2) GF.main(0) GF.Save(1))");
  EXPECT_THAT(run(listeners + "GF.Load(SCENARIO, 1) GF.Load(SCENARIO, 1)" + go_on),
              ElementsAre("later", "woke", "went", "slept"));
  // LOADS is read when the program runs, so this value replaces the 1 set above. Both loads happen
  // within one program, and the second must drop the sleeper that the first one started.
  EXPECT_THAT(run(listeners + R"(LOADS = 2 GF.start_program("load_game", 2) GF.main(0))" + go_on),
              ElementsAre("later", "woke", "went", "slept"));
  // The listener that a load brought back waiting, and that then fell asleep.
  run(listeners + R"(GF.Load(SCENARIO, 1) send "go" pass(100) GF.Save(1))");
  // Both sleeps had 300 to go when "go" was sent, and 100 passed before the save. So 200 are left
  // of each, and both end in the same frame.
  EXPECT_THAT(run(listeners + R"(GF.Load(SCENARIO, 1) pass(199) say "later" pass(1))"),
              ElementsAre("later", "slept", "woke"));
}

// Four steps each change something and ask for a save; the second and third saves must fail
// without stopping the program or harming the saves before them.
TEST_F(SaveProcesses, APreparedSaveThatFailsSaysSoAndTheGameGoesOn) {
  // The second step fails because its result, a userdata, is held in a local while the program
  // waits. That local ends with its round, so the third step fails for its own reason: a folder
  // that is not empty lies where the save should go. The fourth step clears it away.
  const std::string story = R"(
    local slot = GF.GetSavePath "1_1"
    local steps = {
      function() hero().hp = 11 end,
      function() return io.stdout end,
      function()
        hero().hp = 13
        GF.MakeDirIfNotExist(slot:match "save/.*")
        GF.WriteFile(slot .. "/in the way", "")
      end,
      function() hero().hp = 14 os.remove(slot .. "/in the way") os.remove(slot) end,
    }
    function GF.api.story()
      for i, step in ipairs(steps) do
        local kept = step()
        GF.PrepareSave()
        GF.wait1 "saved"
        local ok, failure = GF.event_info()
        say(i, tostring(ok), failure and failure:match "^[^\n]*" or "")
      end
    end
  )";
  const Finished result = run_gf(game(false, story + R"(
    GF.NewSave(SCENARIO, 1)
    GF.SetCanSave(true)
    GF.start_program "story"
    for _ = 1, 5 do GF.main(0) end
  )"),
                                 dir / "write", 0);
  EXPECT_EQ(result.status, 0) << result.err;
  // A save that worked carries no values with its event, hence "nil" and the empty text behind the
  // last space.
  EXPECT_THAT(said(result.out), ElementsAre("1 nil ", HasSubstr("2 false cannot save a userdata"),
                                            HasSubstr("3 false cannot "), "4 nil "));
  const std::regex logged("error:\tError! A save to .*/save/single/272367617/ failed");
  // Counts the matches: one logged error for each of the two failed saves.
  EXPECT_EQ(std::distance(std::sregex_iterator(result.out.begin(), result.out.end(), logged),
                          std::sregex_iterator()),
            2);
  // The newest save holds 14. With that one deleted, the load falls back to 11 from the first
  // step; the 13 of the failed third save must not turn up.
  EXPECT_THAT(run(story + "say(tostring(GF.Load(SCENARIO, 1)), hero().hp)"
                          "GF.DeleteSave(1, GF.GetSlotList(1)[1].name)"
                          "say(tostring(GF.Load(SCENARIO, 1)), hero().hp)"),
              ElementsAre("true 14", "true 11"));
}

// The saved game and the running one differ in hp, in projdata and in the program that waits, so
// whatever a failed load had already replaced would show.
TEST_F(SaveProcesses, ALoadThatFailsPartwayChangesNothing) {
  const std::string story = R"(
    function GF.api.story(name) GF.wait1 "go" say(name, "goes on") end
    function GF.api.doze() GF.wait_time(100) say "the sleeper wakes" end
  )";
  run(story + R"(hero().hp = 11 GF.projdata = { mark = "saved" } GF.start_program("story", "saved")
                 GF.Save(1))");
  // Two ways to make the load fail: an upgrade function that raises an error, and a data file
  // whose table has become empty.
  const std::pair<const char*, const char*> updates[] = {
      {"script/gamestart.lua", "function GF.api.upgrade() error 'the upgrade fails' end"},
      {"script/01_data/o_misc.lua", "return { 'o_misc', {} }"},
  };
  for (const auto& [file, update] : updates) {
    SCOPED_TRACE(update);
    // One program waits for an event and another sleeps, so that both kinds must outlive the
    // failed load. An update to the start script goes in here, since game() writes that file anew
    // and would overwrite it.
    const std::string playing = story + R"(
      GF.start_program "doze" GF.main(0)
      hero().hp = 50 GF.projdata = { mark = "running" } GF.start_program("story", "running")
      )" + (std::string_view(file) == "script/gamestart.lua" ? update : "") +
                                R"(
      say(tostring(GF.Load(SCENARIO, 1)), hero().hp, GF.projdata.mark) send "go"
      GF.main(GF.lastTime + 100))";
    // Read before anything is written, so that the round can put the file back.
    const std::string kept = dir.read(std::filesystem::path("game") / file);
    if (std::string_view(file) != "script/gamestart.lua")
      dir.write(std::filesystem::path("game") / file, update);
    const Finished result = run_gf(game(false, playing), dir / "write", 0);
    EXPECT_THAT(said(result.out),
                ElementsAre("false 50 running", "running goes on", "the sleeper wakes"));
    // The failure must name the save that could not be loaded.
    EXPECT_THAT(result.out, HasSubstr("save/single/272367617/1_0"));
    // Without this, the next round would run with both updates in place.
    dir.write(std::filesystem::path("game") / file, kept);
  }
}

// The save waits inside a call of ask. That call must end as the old code would have ended it,
// while later calls run the new code.
TEST_F(SaveProcesses, AfterAnUpdateTheWaitingCallEndsInItsOwnCode) {
  run(kStory + kPlayAndSave);
  // Changes both an upvalue's first value and the code that uses it. The inner replacement changes
  // only the value of voice, the outer one the call of say.
  const std::string update =
      replaced(replaced(kStory, "first", "second"), "say\\(voice", "say('new', voice");
  // The first line has the new voice but no "new": the old code ran with the upvalue of the new
  // script. The next call of ask is new in both.
  const auto expected = ElementsAre("second b 1 y extra", "caught 103", "new second c 1 z extra",
                                    "caught 106", "end 106 13");
  // Saved once more under the new script before it plays on, so the old code must pass through a
  // second save and load.
  EXPECT_THAT(run(update + "GF.Load(SCENARIO, 1) GF.Save()" + kLoadAndPlay), expected);
  EXPECT_THAT(run(update + kLoadAndPlay), expected);

  // Once an upvalue or the program itself has lost its name, the waiting story no longer fits. The
  // load must then change nothing: hp stays at 10, not the saved 11.
  for (const std::string& unfit :
       {replaced(kStory, "voice", "tone"), replaced(kStory, "api.story", "api.tale")}) {
    EXPECT_THAT(run(unfit + kLoadAndPlay + " say(hero().hp)"), ElementsAre("10"));
  }
}

// The called function lives in GF.notify, and IsNotiCall must be true inside it and false again in
// the caller, after a load too.
TEST_F(SaveProcesses, AProgramWaitingInAPresentationTwinLoadsInAFreshProcess) {
  // Each process starts the story itself before it loads. As "shown" is expected once, the load
  // must replace that program rather than add to it.
  const std::string twin = R"(
    function GF.notify.show(word) GF.wait1 "go" say("shown", word, tostring(GF.IsNotiCall())) end
    function GF.api.story() GF.call("show", "x") say("after", tostring(GF.IsNotiCall())) end
    GF.start_program "story" GF.main(0)
  )";
  // The same story without a save, to show what the loaded one has to match.
  EXPECT_THAT(run(twin + R"(send "go")"), ElementsAre("shown x true", "after false"));
  run(twin + R"(GF.Save(1))");
  // Saved again by the load, before the twin goes on.
  run(twin + R"(GF.Load(SCENARIO, 1) GF.Save(1))");
  EXPECT_THAT(run(twin + R"(say(tostring(GF.Load(SCENARIO, 1))) send "go")"),
              ElementsAre("true", "shown x true", "after false"));
}

// The save system triggers its events from inside the program that loads or deletes, so they reach
// the listeners there. One that waits must neither stop that program nor be lost.
TEST_F(SaveProcesses, ALoadOrADeleteGoesOnThoughAListenerWaits) {
  // Each listener speaks, waits for "go" and speaks again, so a lost one is missed by its second
  // line.
  const std::string listeners = R"(
    function GF.api.heard(...)
      local name = GF.event_name()
      say("heard", name, ...)
      GF.wait1 "go"
      say("resumed", name)
    end
    function GF.api.story() GF.wait1 "replayed" GF.PrepareSave() end
    function GF.api.load_game() say("loaded", tostring(GF.Load(SCENARIO, 1))) end
    function GF.api.delete_all() GF.FullDeleteSave(1) say("deleted", #GF.GetSlotList(1)) end
  )";
  // Saved while the story waits for "replayed", which the event list of the next process delivers
  // after the load.
  run(listeners + R"(
    for _, name in ipairs { "loaded", "saved", "所有动画播放结束", "replayed", "save_delete" } do
      GF.addListener("heard", name)
    end
    GF.start_program "story"
    GF.main(0)
    GF.Save(1))");

  // Both programs say something after the call that triggers the events, so a listener that held
  // them up would leave those lines out.
  const Lines seen = run(listeners + R"(
    GF.mainThreadEventList = { { "replayed", 7 }, { "next" }, { "系统_计数式战斗前存档请求" } }
    GF.start_program "load_game"
    GF.main(0)
    GF.start_program "delete_all"
    GF.main(0)
    send "go")");
  // The replay runs frames, and the one after the program's PrepareSave answers it with "saved".
  ASSERT_EQ(seen.size(), 14);
  // These eight come in a fixed order. The size is asserted first because the iterators reach
  // eight lines in.
  EXPECT_THAT(
      Lines(seen.begin(), seen.begin() + 8),
      ElementsAre("heard loaded 1", "heard saved 1", "heard 所有动画播放结束", "heard replayed 7",
                  "heard saved", "loaded true", "heard save_delete 1", "deleted 0"));
  // One "go" wakes all six listeners, in an order that does not matter here. "saved" was heard
  // twice, so it resumes twice.
  EXPECT_THAT(Lines(seen.begin() + 8, seen.end()),
              ::testing::UnorderedElementsAre("resumed loaded", "resumed saved", "resumed saved",
                                              "resumed 所有动画播放结束", "resumed replayed",
                                              "resumed save_delete"));
}

// Covers a changed record, a reference to another record, a new instance and a row added to a
// table.
TEST_F(SaveProcesses, RecordsComeBackInTheNewLayout) {
  run(R"(hero().hp, hero().school = 11, GF.QueryName(SCHOOL)
         GF.createNewInst(FRIEND).hp = 21
         GF.addNewInst2Database({ hp = 31 }, "o_role")
         GF.Save())",
      true);
  // Written between the two processes, so the title can only come from the project's data: the
  // save has to keep the school as a reference.
  dir.write("game/script/01_data/o_school.lua",
            "return { 'o_school', { { name = 0x10040001, title = 'south' } } }");
  // The friend is found by the name it was given when it was created, and the added role as the
  // third row of its table.
  EXPECT_THAT(run(R"(assert(GF.Load())
                     say(hero().hp, hero().school.title, GF.QueryName(0x80010001).hp,
                         GF.DBTable("o_role")[3].hp))",
                  true),
              ElementsAre("11 south 21 31"));
}

// Asked for twice, as the info has to be there before the game is loaded and must not be lost by
// loading it.
TEST_F(SaveProcesses, TheSaveInfoThatASaveTakesInOutlivesTheProcess) {
  run(R"(GF.InitSaveInfo() GF.SetSaveInfo(SCENARIO, 1, "chapter", "Bridge") GF.Save(SCENARIO))",
      true);
  EXPECT_THAT(run(R"(say(GF.GetSaveInfo(SCENARIO).chapter) assert(GF.Load(SCENARIO))
                     say(GF.GetSaveInfo(SCENARIO).chapter))",
                  true),
              ElementsAre("Bridge", "Bridge"));
}

// Kills a process that saves without pause, eight times for each layout, and lets the next one
// show which save survived.
TEST_F(SaveProcesses, AKillAtAnyMomentLeavesTheLastFinishedSave) {
  // Says the hp first and then saves the next higher one. So once a number is said, the save that
  // holds it has finished, and only the save after it can be cut short.
  constexpr const char* kSaveOnAndOn = R"(
    GF.Load(SCENARIO, 1)
    for _ = 1, 1e5 do say(hero().hp) hero().hp = hero().hp + 1 GF.Save(INDEX) end)";
  std::mt19937 random(std::random_device{}());
  for (const bool new_layout : {false, true}) {
    // Without a save the hero has 10 hp. Each layout starts there again.
    int finished = 10;
    for (int round = 0; round < 8; ++round) {
      Process writer(gf_command(game(new_layout, kSaveOnAndOn), dir / "write"));
      // Three lines mean that two saves have finished, so the kill cannot come before there is
      // something to lose.
      ASSERT_TRUE(eventually([&] { return said(writer.output()).size() > 2; }));
      // Up to 10 ms more, so that the kill falls at a different point of a save each time.
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 10'000));
      const Lines seen = said(writer.kill().out);
      // If 25 was the last number said, the save of 26 may or may not have finished, so the next
      // process starts from 25 or 26. Anything else is a lost or broken save.
      EXPECT_THAT(std::stoi(seen.front()), ::testing::AnyOf(finished, finished + 1));
      finished = std::stoi(seen.back());
    }
  }
}

// Makes removing the file fail, for root too. False where the system does not allow that.
bool make_unremovable(const std::filesystem::path& file, bool unremovable) {
  // Removing a file takes write permission on its folder, not on the file. Reading and entering
  // the folder stay allowed, so the file can still be found.
  if (::geteuid() != 0) {
    std::filesystem::permissions(file.parent_path(), unremovable
                                                         ? std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec
                                                         : std::filesystem::perms::owner_all);
    return true;
  }
  // Root passes over permission bits, so the file itself gets the immutable flag. A descriptor
  // opened for reading is enough to set it.
  const int descriptor = ::open(file.c_str(), O_RDONLY);
  if (descriptor < 0) return false;
  int flags = 0;
  bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  // Changes this one flag and keeps the others, which is why they are read first. If that reading
  // failed, nothing is set.
  flags = unremovable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(descriptor);
  return done;
}

TEST_F(SaveProcesses, AFileThatCannotBeRemovedIsReportedWithTheReason) {
  run("GF.Save(1)");
  const std::filesystem::path slot = dir / "write/save/single/272367617/1_0";
  if (!make_unremovable(slot, true)) GTEST_SKIP() << "this file system cannot keep a file";
  const Finished result = run_gf(game(false, "GF.DeleteSave(1, '1_0')"), dir / "write", 0);
  // Undone before the checks, so that the temporary folder can be deleted however they turn out.
  make_unremovable(slot, false);
  // The immutable flag gives the first reason, the folder without write permission the second.
  EXPECT_THAT(result.err, ::testing::AnyOf(HasSubstr(slot.string() + ": Operation not permitted"),
                                           HasSubstr(slot.string() + ": Permission denied")));
}

// The work folder's name has a space, a semicolon and a dollar sign, each of which a shell would
// take apart or expand.
TEST_F(SaveProcesses, TheVersionLogAsksSubversionWithoutAShell) {
  dir.write("game/script/version.lua",
            "return { version = 3, Svnversion_Korvath = 10, Svnversion_Editor = 20 }");
  // Answers only if the whole path arrives as one argument, the second of two. It prints two
  // revisions, and the log must take the first, 77.
  dir.write("bin/svn", R"(#!/bin/sh
    [ "$*" = 'info /a b;$x/project/korvath' -a $# = 2 ] && printf 'URL: u\nRevision: 77\nRevision: 1\n')");
  std::filesystem::permissions(dir / "bin/svn", std::filesystem::perms::owner_all);
  // The first call asks svn. For the second, GetOS returns 2, and the row takes its numbers from
  // version.lua instead.
  const auto project = game(true, R"(
    function GF.GetWorkDir() return "/a b;$x/" end
    GF.SetSvnversion()
    function GF.GetOS() return 2 end
    GF.SetSvnversion())");
  // PATH holds just this folder, so the svn that is found is the script above.
  Process(gf_command(project, dir / "write", {"--frames", "0"}), {"PATH=" + (dir / "bin").string()})
      .wait();
  // The header is written once, and the second call adds its row below the first.
  EXPECT_EQ(dir.read("write/save/single/Svnversion.csv"),
            "安卓版本号,客户端svn,编辑器svn,是否手机包\n3,77, \n3,10,20,true\n");
}

}  // namespace
}  // namespace gf::testing
