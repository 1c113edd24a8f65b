/*
 * Runs small Lua chunks with one or two recording tools subscribed to the debug hook, then
 * compares what the tools noted with the lines, calls and instructions the chunk goes through.
 * Events reach a Recorder while vm.run is still inside the chunk, and at_line lets a test act from
 * within such an event. The expected numbers follow from the line breaks in the chunk texts, so
 * reflowing a chunk changes the results.
 */
#include "script/debug_hook.h"

#include <gmock/gmock.h>

#include "script/script.h"
#include "script/vm.h"

namespace gf::script {
namespace {

using ::testing::ElementsAre;
using Lines = HookInterest::Lines;

// Notes the events of script functions, which it names by their first lines.
struct Recorder : HookTool {
  void on_call(const HookEvent& event) override {
    note(event.is_tail_call() ? "tail" : "call", event);
  }
  void on_return(const HookEvent& event) override { note("return", event); }
  // The line is kept before at_line runs, so lines.back() in a callback is the current line.
  void on_line(const HookEvent& event) override {
    lines.push_back(event.line());
    if (at_line) at_line();
  }
  void on_count(const HookEvent&) override { ++counts; }
  bool wants_lines_in(const Definition& definition) const override {
    return definition.first_line == chosen;
  }

  void note(const char* kind, const HookEvent& event) {
    if (event.is_native()) return;
    calls.push_back(fmt::format("{} {} at {}", kind, event.definition().first_line, event.depth()));
  }

  std::vector<std::string> calls;
  std::vector<int> lines;
  int counts = 0;
  int chosen = -1;
  std::function<void()> at_line;
  std::optional<HookSubscription> subscription;
};

class DebugHookTest : public ::testing::Test {
 protected:
  void subscribe(Recorder& tool, HookInterest interest) {
    vm.run([&](State state) { tool.subscription.emplace(state, tool, interest); });
  }
  void run(std::string_view source) {
    vm.run([&](State state) { state.load(source, "@chunk.lua")(); });
  }

  Recorder first, second;  // they outlive the VM
  Vm vm;
};

TEST_F(DebugHookTest, ReachesOldAndNewCoroutinesAndLeavesNoHookBehind) {
  run(R"(function body() while true do
           coroutine.yield()
         end end
         old = coroutine.create(body) coroutine.resume(old))");
  subscribe(first, {.calls = true});
  first.subscription.reset();
  run("between = coroutine.create(body) for i = 1, 99 do coroutine.create(body) end "
      "collectgarbage()");

  first.chosen = 1;
  subscribe(first, {.lines = Lines::Chosen});
  run("new = coroutine.create(body) "
      "for _, each in ipairs { old, between, new } do coroutine.resume(each) end");
  EXPECT_EQ(std::ranges::count(first.lines, 2), 3);

  first.subscription.reset();
  run("assert(not (debug.gethook() or debug.gethook(old) or debug.gethook(new)))");
}

TEST_F(DebugHookTest, DepthIsRightAfterTailCallsAndErrors) {
  run(R"(local function leaf() end
         local function forward() return leaf() end
         local function raise() error() end
         task = coroutine.wrap(function() pcall(raise) forward() end))");
  subscribe(first, {.calls = true, .returns = true});
  // Called from C++ and not by a chunk, so that no chunk's own call gets into the list.
  vm.run([](State state) { state.globals()["task"](); });
  // pcall is native and goes unrecorded but takes depth 2, so raise is at 3. raise ends by an
  // error and has no return; leaf takes over forward's place at depth 2, so one return stands for
  // both.
  EXPECT_THAT(first.calls, ElementsAre("call 4 at 1", "call 3 at 3", "call 2 at 2", "tail 1 at 2",
                                       "return 1 at 2", "return 4 at 1"));
}

TEST_F(DebugHookTest, EachToolGetsOnlyWhatItAskedFor) {
  first.chosen = 2;
  subscribe(first, {.lines = Lines::Chosen, .instructions = 1});
  subscribe(second, {.calls = true, .instructions = 10});
  run(R"(local function other(raise) assert(not raise) end
         local function chosen()
           other()
           pcall(other, true)
           return other()
         end
         chosen()
         for i = 1, 100 do end)");
  EXPECT_THAT(first.lines, ElementsAre(3, 4, 5));
  EXPECT_TRUE(first.calls.empty());
  EXPECT_TRUE(second.lines.empty());
  EXPECT_GT(first.counts, 100);
  // Whole division: after 457 instructions the tools have 457 and 45 counts.
  EXPECT_EQ(second.counts, first.counts / 10);
}

TEST_F(DebugHookTest, ToolsComeAndGoInsideTheHook) {
  subscribe(first, {.lines = Lines::All});
  subscribe(second, {.lines = Lines::All});
  first.at_line = [&] {
    if (first.lines.back() == 2) second.subscription.reset();
    if (first.lines.back() == 3) subscribe(second, {.lines = Lines::All});
    if (first.lines.back() == 4) first.subscription.reset();
  };
  run("a = 1\n a = 2\n a = 3\n a = 4\n a = 5");
  EXPECT_THAT(first.lines, ElementsAre(1, 2, 3, 4));
  EXPECT_THAT(second.lines, ElementsAre(1, 4, 5));
}

TEST_F(DebugHookTest, ExceptionOfAToolIsAScriptErrorAndEventsGoOn) {
  subscribe(first, {.lines = Lines::All});
  first.at_line = [&] {
    if (first.lines.back() == 2) throw std::out_of_range("no such rule");
  };
  run(R"(local _, message = pcall(function()
           a = 1
         end)
         assert(message == "no such rule"))");
  EXPECT_EQ(first.lines.back(), 4);
}

}  // namespace
}  // namespace gf::script
