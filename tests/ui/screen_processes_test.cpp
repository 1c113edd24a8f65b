// Screens that one process saves and another brings back.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "support/process.h"

namespace gf::testing {
namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

// A game of the older layout whose screens say when they are restored. It keeps its UI save data
// in projdata, and "系统_还原界面", which every load calls, hands it to load_ui.
class ScreenProcesses : public ::testing::Test {
 protected:
  ScreenProcesses() {
    dir.write("game/script/01_data/o_misc.lua",
              R"(return { "o_misc", { { name = 0x100f0001 } } })");
    dir.write("game/script/servershare/luaid.lua", "return { [0x100f] = 'o_misc' }");
    dir.write("game/script/03_ui_component/c_screen.lua", R"(--[[3001
Says when it is asked to restore its screen.
]]
local GF = require "gf"
local c_screen = GF.com()
function c_screen:setData() say("setData", self.obj.name) end
return c_screen)");
    // The four views differ only in their name. Doubled braces come out of fmt::format() as single
    // ones, so the Lua file holds setmetatable({}, ...).
    for (const char* name : {"v_common", "v_a", "v_b", "v_c"}) {
      dir.write(fmt::format("game/script/02_ui_view/{}.lua", name), fmt::format(R"(--[[2001
]]
local GF = require "gf"
local root = GF.Entity()
GF.cacheUI(root)
root.name = "{}"
root.c_screen = setmetatable({{}}, require "c_screen"))",
                                                                                name));
    }
  }

  // Rewrites the start script and runs it in a new process. Both runs of a test get the same
  // project and write folders, so the second finds what the first saved. The shared prelude prints
  // with a flush after each line, and its on_added waits for "go" between "heard" and "resumed".
  Lines run(std::string_view script) {
    const auto project = dir.write_project("game", fmt::format(R"(
      NEW_DATA_TEST_QRB, SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST = false, {{}}, {{}}
      GF = require "gf"
      GF.SetMainloop(GF.main)
      function say(...) io.write("SAID ", table.concat({{...}}, " "), "\n") io.flush() end
      function screens()
        local names = {{}}
        for _, screen in ipairs(GF.GetAllUI()) do names[#names + 1] = screen.name end
        return table.concat(names, " ")
      end
      GF.api["系统_还原界面"] = function() GF.load_ui(GF.projdata.screens) end
      GF.api.upgrade = function() end
      function GF.api.on_added(name)
        say("heard", name)
        GF.wait1("go")
        say("resumed", name)
      end
      GF.InitGlobalInfo()
      GF.SetCurScript(1)
      {})",
                                                               script));
    const Finished result = run_gf(project, dir / "write", 0);
    EXPECT_EQ(result.status, 0) << result.err;
    // Looks for the error text as well as the exit status, so a coroutine error that is only
    // printed still fails the test.
    EXPECT_THAT(result.out, ::testing::Not(::testing::HasSubstr("coroutine error")));
    return said(result.out);
  }

  TempDir dir;
};

// The listener is suspended at each added screen, so a load that waited for it would stop at the
// first one. The "resumed" lines must therefore come only after "go" is triggered.
TEST_F(ScreenProcesses, EveryScreenComesBackThoughAListenerWaits) {
  // This run is there to leave a save behind; its lines are not compared, though the checks inside
  // run() apply.
  run(R"(
    GF.addListener("on_added", "UI_added")
    for _, name in ipairs { "v_a", "v_b", "v_c" } do
      GF.addUI(name)
      GF.QueryUIData(name)
    end
    GF.projdata = { screens = GF.save_ui() }
    GF.Save(1))");

  // The load runs as a program of its own during the first GF.main(0). The screens are listed
  // before "go" is triggered, while the listeners still wait, and the second GF.main(0) lets them
  // go on.
  const Lines loaded = run(R"(
    function GF.api.load_game() say("loaded", tostring(GF.Load(1, 1))) end
    GF.start_program("load_game")
    GF.main(0)
    say("screens", screens())
    GF.trig_event("go")
    GF.main(0))");
  // A fatal check, since the ranges below reach 11 lines in and need them to exist: 11 in fixed
  // order and 4 resumed listeners make 15.
  ASSERT_EQ(loaded.size(), 15);
  // Each screen is heard and then restored, which gives eight lines; v_common is restored once
  // more after v_c, and then come the load's result and the list of screens.
  EXPECT_THAT(Lines(loaded.begin(), loaded.begin() + 11),
              ElementsAre("heard v_common", "setData v_common", "heard v_a", "setData v_a",
                          "heard v_b", "setData v_b", "heard v_c", "setData v_c",
                          "setData v_common", "loaded true", "screens v_common v_a v_b v_c"));
  // The order in which the waiting listeners wake is left open.
  EXPECT_THAT(Lines(loaded.begin() + 11, loaded.end()),
              ::testing::UnorderedElementsAre("resumed v_common", "resumed v_a", "resumed v_b",
                                              "resumed v_c"));
}

}  // namespace
}  // namespace gf::testing
