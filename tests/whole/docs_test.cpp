// The recipes of docs/, run as a reader would copy them into a game. Each is read from its page.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <regex>

#include "launcher/game_origin.h"
#include "platform/files.h"
#include "support/debug_frontend.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/recipes.h"

namespace gf::testing {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

class Docs : public ::testing::Test {
 protected:
  // A headless run of a project whose start script is `script`; its output, which must hold no
  // warning or error.
  std::string play(const std::string& script, int frames) {
    const Finished run = run_gf(dir.write_project("game", script), dir / "write", frames);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_THAT(run.out, ::testing::Not(::testing::ContainsRegex("Warning|error")));
    return run.out;
  }

  // The start of an older-layout game with one data table, and the operations that a load calls
  // doing nothing.
  std::string older_layout_game() const {
    dir.write("game/script/luaid.lua", "return { [0x100f] = 'o_misc' }");
    dir.write("game/script/01_data/o_misc.lua", "return { 'o_misc', { { name = 0x100f0001 } } }");
    return R"(
    NEW_DATA_TEST_QRB = false
    local GF = require "gf"
    GF.SetMainloop(GF.main)
    for _, name in ipairs { "upgrade", "系统_还原界面", "动画是否正在播放" } do
      GF.api[name] = function() end
    end
  )";
  }

  TempDir dir;
};

constexpr const char* kGame = R"(
local GF = require "gf"
GF.SetMainloop(GF.main)
)";

TEST_F(Docs, ProgramsWaitForOneEventOrForTheFirstOfSeveralCases) {
  const std::string waiting = listing_after(document("docs/programs.md"), "## Waiting");
  const std::string out = play(std::string(kGame) + "function GF.api.story()\n" + waiting + R"(
      print(id, text)
    end
    function GF.api.player()
      for _, event in ipairs { { "door", "south" }, { "door", "north" }, { "answer", "no" } } do
        GF.trig_event(table.unpack(event))
        GF.wait1 "等待下一帧"
      end
    end
    GF.start_program "story"
    GF.start_program "player")",
                               5);
  EXPECT_EQ(out, "2\tno\n");
}

TEST_F(Docs, TheHooksOfAWaitGetTheCase) {
  const std::string hooks = listing_after(document("docs/programs.md"), "with **one table");
  const std::string out = play(std::string(kGame) + hooks + R"(
    function GF.api.visitor()
      for _, door in ipairs { "north", "east" } do
        GF.trig_event("door", door)
        GF.wait1 "等待下一帧"
      end
    end
    GF.start_program "walk"
    GF.start_program "visitor")",
                               5);
  EXPECT_THAT(lines_of(out), ElementsAre("waiting at the north door", "through the north door",
                                         "waiting at the south door", "waiting at the east door",
                                         "through the south door", "through the east door"));
}

// Saved in the second scene of two, the game begins that scene again at its next start.
TEST_F(Docs, ANewLayoutLoadRunsTheSavedSceneAgain) {
  dir.write("game/script/luaid.lua", "return { [0x1001] = 'o_progress' }");
  dir.write("game/script/01_data/o_progress.lua",
            "return { 'progress', { { name = 0x10010001, scene = 'scene_one' } } }");
  const std::string game = std::string(kGame) + R"(
    PROGRESS, scenario = 0x10010001, 1
    GF.InitGlobalInfo()
    GF.SetCurScript(scenario)
    GF.api["系统_还原界面"] = function() print "screens" end
    function GF.api.scene_one() print "scene one"; GF.wait1 "next"; return "scene_two" end
    function GF.api.scene_two() print "scene two"; GF.wait1 "never" end
  )" + listing_after(document("docs/saves.md"), "**the scene runs again**");

  const Finished first = run_gf(dir.write_project("game", game + R"(
    GF.start_program "story"
    GF.trig_event "next"
    local frame = 0
    GF.SetMainloop(function(time)
      GF.main(time)
      frame = frame + 1
      if frame == 2 then GF.Save(scenario) end
    end))"),
                                dir / "write", 3);
  EXPECT_THAT(lines_of(first.out), Contains("scene two"));

  const std::vector<std::string> second = lines_of(play(game, 3));
  EXPECT_THAT(second, AllOf(Contains("screens"), Contains("scene two")));
  EXPECT_THAT(second, Not(Contains("scene one")));

  // A load in the middle of a run, while a program of the scene before sleeps.
  const std::string recipe = listing_after(document("docs/saves.md"), "**the scene runs again**");
  const std::string sleeping = R"(
    function GF.api.doze() GF.wait_time(500) print "scene one, still" end
    GF.start_program "doze"
    GF.main(0)
  )";
  const std::string during =
      game.substr(0, game.size() - recipe.size()) + sleeping + recipe + "GF.main(1000)";
  EXPECT_THAT(lines_of(play(during, 3)), Not(Contains("scene one, still")));
}

// A wait's hooks do not run again at a load, and the recipe shows again what they showed.
TEST_F(Docs, ALoadShowsTheAnswersOfAWaitAgainFromTheScreensOperation) {
  const std::string game = older_layout_game() + R"(
    function GF.notify.answer(wait_case) print("button", wait_case[2]) end
    function GF.api.story()
      GF.case(1, "answer", "yes")
      GF.case(2, "answer", "no")
      print("chose", GF.wait_case())
    end
    GF.InitGlobalInfo()
    GF.NewSave(1, 1)
  )";
  const std::string load = R"(
    assert(GF.Load(1, 1))
    GF.trig_event("answer", "no")
    GF.main(0))";
  const std::string recipe =
      listing_after(document("docs/saves.md"), "**A load does not run them again.**");

  EXPECT_THAT(lines_of(play(game + "GF.start_program 'story' GF.main(0) GF.Save(1)", 0)),
              AllOf(Contains("button\tyes"), Contains("button\tno")));
  const std::vector<std::string> without = lines_of(play(game + load, 0));
  EXPECT_THAT(without, AllOf(Not(Contains("button\tyes")), Contains("chose\t2")));
  EXPECT_THAT(lines_of(play(game + recipe + load, 0)),
              ::testing::IsSupersetOf({"button\tyes", "button\tno", "chose\t2"}));
}

// The first listing is three files, each under a comment that names it.
TEST_F(Docs, RecordsReadThroughToTheirRowsAndKeepTheirOwnChanges) {
  const std::string page = document("docs/records.md");
  const std::vector<std::string> tables = lines_of(listing_after(page, "# Records"));
  std::string file;
  for (const std::string& line : tables) {
    if (line.starts_with("-- script/")) {
      file = line.substr(3, line.find_first_of(": ", 3) - 3);
    } else if (!line.empty()) {
      const std::filesystem::path path = std::filesystem::path("game") / file;
      dir.write(path, dir.read(path) + line + "\n");
    }
  }
  const std::string use = listing_beginning(page, "local hero");

  for (const bool older_layout : {false, true}) {
    SCOPED_TRACE(older_layout ? "older layout" : "new layout");
    const std::string out = play(fmt::format(R"(
      NEW_DATA_TEST_QRB = {}
      local GF = require "gf"
      {}
      local row = GF.QueryStatic(0x10010001)
      print(hero.title, row.title, #hero.bag, #row.bag, GF.QueryName(0x10010001) == hero)
      if not NEW_DATA_TEST_QRB then print(hero.rival.title) end)",
                                             older_layout ? "false" : "true", use),
                                 1);
    EXPECT_EQ(out,
              older_layout ? "Master\tHero\t1\t0\ttrue\nRival\n" : "Master\tHero\t1\t0\ttrue\n");
  }
}

// Saved in mid-wait, the story goes on from there at the next start, and does not begin again.
TEST_F(Docs, AnOlderLayoutSaveBringsTheStoryBackInMidWait) {
  const std::string game = older_layout_game() + R"(
    local scenario = 1
    GF.notify["chapter over"] = function() print "the story begins" end
    function GF.notify.savedend() print "the story goes on" end
    function GF.api.player() GF.trig_event "chapter over" end
  )" + listing_after(document("docs/saves.md"), "## The older layout");
  const auto story = [](const std::string& out) {
    std::vector<std::string> lines = lines_of(out);
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("the story"); });
    return lines;
  };

  EXPECT_THAT(story(play(game + "GF.start_program 'player'", 5)),
              ElementsAre("the story begins", "the story goes on"));
  EXPECT_THAT(story(play(game, 5)), ElementsAre("the story goes on"));
}

// The lines of a listing as a Lua list of chunks, for a game that runs them at frames of its
// choosing.
std::string chunks_of(const std::string& listing) {
  std::string list = "{\n";
  for (const std::string& line : lines_of(listing)) list += "[==[" + line + "]==],\n";
  return list + "}";
}

// Runs the frame profiler's lines at frames 1, 1 and 4, and then lists what they have written.
TEST_F(Docs, TheFrameProfilerRecordsTheFramesBetweenItsTwoCalls) {
  const std::string lines = chunks_of(listing_after(document("docs/profiling.md"), "## The frame"));
  const std::string out = play(std::string(kGame) + "_ENV.GF = GF\nlocal lines = " + lines + R"(
    local frame, at = 0, { 1, 1, 4 }
    local main = GF.main
    GF.SetMainloop(function(time)
      frame = frame + 1
      for i, line in ipairs(lines) do
        if at[i] == frame then load(line, "=recipe", "t", _ENV)() end
      end
      main(time)
      if frame == 6 then
        print((io.popen("cd profile/*/ && ls -1 && wc -l < duration.csv"):read("a")))
      end
    end))",
                               6);
  // Frames 2 to 4: from the frame after the first call, to the one that makes the second.
  EXPECT_THAT(out, ::testing::ContainsRegex(
                       "\n(callgrind.lua[0-9]+.csv\n){3}config.txt\nduration.csv\n3\n"));
}

// The three forms of a defining line, each with a name of its own, in a file of operations.
TEST_F(Docs, TheCallProfilerNamesOperationsByTheLinesThatDefineThem) {
  const std::string page = document("docs/profiling.md");
  std::string forms = listing_after(page, "has none of these forms");
  // Each takes some time, since a row whose calls took none keeps `f`.
  forms = replaced(forms, "() end", "() for _ = 1, 100000 do end end");
  forms = replaced(forms, R"(t["name"])", R"(t["first"])");
  forms = replaced(forms, R"(GF.api["name"])", R"(GF.api["second"])");
  forms = replaced(forms, "GF.api.name(", "GF.api.third(");
  dir.write("game/script/operations.lua", "local GF = require 'gf'\nlocal t = GF.api\n" + forms);

  const std::string profiling = replaced(listing_after(page, "## The call"), "profiler:onStop()",
                                         R"(for _, name in ipairs { "first", "second", "third" } do
                                              GF.call(name)
                                            end
                                            profiler:onStop())");
  const std::string out = play(std::string(kGame) + "require 'operations'\n" + profiling + R"lua(
    for line in io.lines "profile.csv" do
      if line:find "^Percent" or line:find "operations.lua" then
        print("row " .. line:match "^[^,]*,[^,]*,[^,]*,([^,]*,[^,]*)")
      end
    end)lua",
                               1);
  std::vector<std::string> rows = lines_of(out);
  std::erase_if(rows, [](const std::string& line) { return !line.starts_with("row "); });
  EXPECT_THAT(rows, ::testing::UnorderedElementsAre("row CallCount,Function", "row 1,first",
                                                    "row 1,second", "row 1,third"));
}

TEST_F(Docs, MemorySnapshotsAreWrittenAndCompared) {
  const std::string out =
      play(std::string(kGame) + listing_after(document("docs/profiling.md"), "## Memory") + R"(
    print((io.popen("ls -1 profile"):read("a"))))",
           1);
  EXPECT_THAT(out,
              ::testing::ContainsRegex("snapshot-\\[1-Before\\].txt\nsnapshot-\\[2-After\\].txt\n"
                                       "snapshot-\\[Compared\\]-[^\n]+.txt\n"));
}

// At the top of gameinit.lua, as the page has it; with a front end, and without one.
TEST_F(Docs, TheDebuggerStartsFromTheGamesOwnScript) {
  const std::string start = listing_after(document("docs/debugger.md"), "## Using it");
  const auto write_game = [&](std::uint16_t port) {
    dir.write_project("game", "console.log('from the game') print 'the game runs'");
    dir.write("game/script/gameinit.lua", replaced(start, "9224", std::to_string(port)));
  };

  DebugFrontEnd frontend;
  write_game(frontend.listen(
      {{"blackboxes", debugger::Datum::array()}, {"breakpoints", debugger::Datum::array()}}));
  const Finished attached = run_gf(dir / "game", dir / "write", 2);
  EXPECT_EQ(attached.err, "");
  EXPECT_TRUE(frontend.wait_for("consoleApi", 1, 10'000));

  const TcpListener refusing(TcpListener::Start::refusing);
  write_game(refusing.port());
  EXPECT_THAT(run_gf(dir / "game", dir / "write", 2).out, HasSubstr("the game runs\n"));
}

// The page's client asks a server of the test's for the gold, and prints the answer.
TEST_F(Docs, TheTcpClientSendsARequestAndGetsItsResponse) {
  TcpListener server;
  const std::string client = listing_after(document("docs/network.md"), "## The TCP client");
  Process game(gf_command(
      dir.write_project(
          "game", std::string(kGame) + replaced(client, "8888", std::to_string(server.port()))),
      dir / "write"));
  TcpPeer peer = server.accept();
  const std::string head = peer.read(2);
  ASSERT_EQ(head.size(), 2U);
  const std::string request =
      peer.read(static_cast<unsigned char>(head[0]) * 256 + static_cast<unsigned char>(head[1]));
  EXPECT_EQ(request, R"(["get",{"key":"gold"},1])");

  const std::string response = R"(["response",1,{"value":100}])";
  peer.write(std::string{'\0', static_cast<char>(response.size())} + response);
  EXPECT_TRUE(game.wait_for_output("100\n"));
  EXPECT_EQ(game.kill().err, "");
}

// The page's frame list, of which only the first image is there: headless, the missing ones are
// warned of as they come to be shown.
TEST_F(Docs, AFrameListPlaysItsImages) {
  dir.write("game/framelist/0001.swf",
            indented_after(document("docs/screen.md"), "A **frame list**"));
  dir.write("game/image/03/0001.png",
            *platform::read_file(source_dir() / "loader/image/03/0001.png"));
  dir.write_project("game", std::string(kGame) + R"(
    local node = GF.Quad()
    node.img = 0x33000001
    GF.Stage().addChild(node)
    print(table.concat({ GF.imageSize(0x33000001) }, "x") == table.concat({ GF.imageSize(0x56030001) }, "x")))");

  const Finished first = run_gf(dir / "game", dir / "write", 1);
  EXPECT_EQ(first.out, "true\n");
  const Finished later = run_gf(dir / "game", dir / "write", 8);
  EXPECT_THAT(later.out, AllOf(HasSubstr("Warning: image 0x56030002"),
                               HasSubstr("Warning: image 0x56030003")));
}

// Each example of the host page's table of ids names the file that the engine reads for it.
TEST_F(Docs, ResourceIdsNameTheFilesOfTheHostPagesTable) {
  const std::string page = document("docs/host.md");
  const std::string section = page.substr(page.find("## Resource ids"));
  static const std::regex kRow("\\| (0x[0-9a-f]{8}) \\| `([^`]+)` \\|");
  std::string ids;
  std::string files;
  for (auto row = std::sregex_iterator(section.begin(), section.end(), kRow);
       row != std::sregex_iterator(); ++row) {
    dir.write(std::filesystem::path("game") / (*row)[2].str(), (*row)[2].str());
    ids += (*row)[1].str() + ", ";
    files += (*row)[2].str() + " ";
  }
  EXPECT_THAT(files, HasSubstr("audio/0001.mp3"));
  EXPECT_EQ(play(fmt::format(R"(
    for _, id in ipairs {{ {} }} do io.write(require("engine").LoadFile(id), " ") end)",
                             ids),
                 0),
            files);
}

// From the repository's top folder, into a folder of the test's.
TEST_F(Docs, AShippedGameStartsFromItsOwnFolder) {
  const GameOrigin origin(game_files(3, "1"));
  std::string lines = indented_after(document("docs/shipping.md"), "## Your own game");
  lines = replaced(lines, "path/to/game", origin.path().string());
  lines = replaced(lines, "https://example.com/game.git", origin.path().string());
  lines = replaced(lines, "build/gf", (binary_dir() / "gf").string());
  lines =
      replaced(lines, "\ndist/gf\n",
               fmt::format("\nexec dist/gf --headless --write-dir {}\n", (dir / "write").string()));
  lines = replaced(lines, "dist/", (dir / "dist/").string());

  Process shell({"bash", "-euo", "pipefail", "-c", "cd \"$0\"\n" + lines, source_dir()});
  ASSERT_TRUE(shell.wait_for_output("playing "));
  const Finished run = shell.wait();
  EXPECT_THAT(run.out, HasSubstr("playing 1\n"));
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "write/mygame/8"));
}

// The page's command on an installed copy, which the origin has moved past.
TEST_F(Docs, TheGitQueueFetchesAndChecksOut) {
  const GameOrigin origin(game_files(3, "1"));
  origin.install(dir / "installed", origin.path());
  const Files second = game_files(3, "2");
  origin.commit(second);

  const std::string command =
      indented_after(document("docs/shipping.md"), "## The git command queue");
  Process game(
      gf_command(dir.write_project("game", fmt::format("{}local folder = '{}'\n{}", kGame,
                                                       (dir / "installed").string(), command)),
                 dir / "write"));
  ASSERT_TRUE(game.wait_for_output("cmd queue clear"));
  const Finished run = game.kill();
  EXPECT_THAT(run.out, HasSubstr("net 100%"));
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(files_in(dir / "installed") == second);
}

// The page's example of the typed layer is quoted from the framework, and must stay its code. The
// page names the types in full, where the file has using-declarations.
TEST_F(Docs, TheArchitecturesExampleIsTheFrameworksCode) {
  const std::string code =
      platform::read_file(source_dir() / "src/core/programs/programs.cpp").value();
  for (std::string line :
       lines_of(listing_after(document("docs/architecture.md"), "## The typed layer"))) {
    line.erase(0, line.find_first_not_of(' '));
    for (std::size_t at = 0; (at = line.find("script::", at)) != std::string::npos;) {
      line.erase(at, std::string_view("script::").size());
    }
    if (!line.empty() && !line.starts_with("//")) {
      EXPECT_THAT(code, HasSubstr(line));
    }
  }
}

// The README sends its reader to --help for the arguments that the host's page lists.
TEST_F(Docs, TheHelpListsTheHostPagesArguments) {
  const std::string synopsis = indented_after(document("docs/host.md"), "# The host");
  const Finished help = Process({binary_dir() / "gf", "--help"}).wait();
  EXPECT_EQ(help.status, 0);
  int flags = 0;
  for (std::size_t at = 0; (at = synopsis.find("--", at)) != std::string::npos; ++flags) {
    const std::size_t end = synopsis.find_first_of(" ]", at);
    EXPECT_THAT(help.out, HasSubstr(synopsis.substr(at, end - at) + " "));
    at = end;
  }
  EXPECT_EQ(flags, 5);
}

}  // namespace
}  // namespace gf::testing
