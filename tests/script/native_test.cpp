/*
 * Defines C++ callables as Lua globals, calls them from short chunks and checks what comes back as
 * text, be it a result or an error. Arguments, results, errors and waiting coroutines all cross
 * the border between the two languages here. Several tests let a native function hold a shared_ptr
 * and look at its use count afterwards, which shows whether the C++ objects were destroyed on the
 * way out.
 */
#include <gmock/gmock.h>

#include "script/script.h"
#include "script/vm.h"

namespace gf::script {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

class NativeTest : public ::testing::Test {
 protected:
  template <typename Callable>
  void define(const char* name, Callable callable) {
    // The callable stays in the VM after the test body ends, so one that captures the test's
    // locals by reference may be called only while the body runs.
    vm.run([&](State state) { Library(state.globals(), "test").define(name, callable); });
  }

  // The chunk's first result as text, or its error.
  std::string run(std::string_view source) {
    std::string result;
    try {
      vm.run([&](State state) { result = state.load(source, "@chunk.lua")().text(); });
    } catch (const Error& error) {
      result = error.what();
    }
    return result;
  }

  Vm vm;
};

TEST_F(NativeTest, ScriptErrorRunsDestructorsAndKeepsItsValue) {
  const auto tracked = std::make_shared<int>();
  define("through", [&](State state, Function callback) {
    const auto held = tracked;
    const Scope scope(state);
    callback();
  });
  // The error value is still the table with its code, not a text made from it.
  EXPECT_EQ(run("return select(2, pcall(through, function() error { code = 7 } end)).code"), "7");
  // held made the count 2 during the call; it is 1 again only if the error unwound the C++ frame.
  EXPECT_EQ(tracked.use_count(), 1);
}

TEST_F(NativeTest, ExceptionBecomesScriptErrorWithTraceback) {
  define("explode", [] { throw std::out_of_range("no such slot"); });
  EXPECT_THAT(run("local function outer()\n explode()\n end\n outer()"),
              AllOf(HasSubstr("chunk.lua:2: no such slot"), HasSubstr("stack traceback"),
                    HasSubstr("in local 'outer'")));
}

TEST_F(NativeTest, WrongArgumentsAreNamed) {
  // The State parameter is not counted as an argument, so the table is #1. 3.0 passes as an
  // integer because it has no fraction, while the string '3' is not converted.
  define("f", [](State, Table, std::uint8_t, std::optional<std::string_view>) { return "fine"; });
  const std::pair<const char*, const char*> cases[] = {
      {"return f({}, 3.0)", "fine"},
      {"f()", "bad argument #1 to 'f' (table expected, got nil)"},
      {"f({}, '3')", "bad argument #2 to 'f' (integer expected, got string)"},
      {"f({}, 1.5)", "bad argument #2 to 'f' (integer expected, got 1.5)"},
      {"f({}, 256)", "bad argument #2 to 'f' (256 is out of range)"},
      {"f({}, 1, false)", "bad argument #3 to 'f' (string expected, got boolean)"},
  };
  for (const auto& [source, expected] : cases) EXPECT_THAT(run(source), HasSubstr(expected));
}

TEST_F(NativeTest, WaitingCoroutinePassesThroughNativeCallAndBack) {
  const auto tracked = std::make_shared<int>();
  define("doubled", [&](State state, Function source) {
    const auto held = tracked;
    return state.then("test.multiply", 2).call(source, "asked");
  });
  define("multiply", [](State state, int factor, int number) {
    return state.then("test.add", factor * number).yield("again");
  });
  define("add", [](int a, int b) { return a + b; });

  // step() yields "asked". step(20) ends that yield with 20, so multiply gets 2 and 20 and yields
  // "again" with 40 kept for add. step(2) then gives 40 + 2 = 42.
  EXPECT_EQ(run(R"(local step = coroutine.wrap(function() return doubled(coroutine.yield) end)
                   return step() .. " " .. step(20) .. " " .. step(2))"),
            "asked again 42");
  EXPECT_EQ(tracked.use_count(), 1);
}

TEST_F(NativeTest, OnlyTailCallsMayWait) {
  define("tail", [](State state, Value f, Values args) { return state.tail_call(f, args); });
  define("plain", [](Value f) { f(); });
  // The nils must count as arguments: nil and 1 come out as 2 values, then 1, nil, nil as 3.
  EXPECT_EQ(run(R"(local step = coroutine.wrap(function() return tail(coroutine.yield, nil, 1) end)
                   return select("#", step()) .. select("#", step(1, nil, nil)))"),
            "23");
  // plain calls f from its own C++ frame, which cannot be suspended, so the yield raises.
  EXPECT_THAT(run("coroutine.wrap(plain)(coroutine.yield)"), HasSubstr("yield across"));
}

TEST_F(NativeTest, LoopsGiveTheirSlotsBackAndRunawayUseRaises) {
  define("largest", [](State state, Table table) {
    // Made outside the loop, since handles made in a round lose their slots when it ends; set()
    // carries the value over.
    Variable best(state.value(0));
    for (auto [key, value] : table.pairs()) {
      if (value.as<int>() > best.get().as<int>()) best.set(value);
    }
    for (const Value element : table.elements()) state.value(element);
    return best.get();
  });
  define("runaway", [](State state) {
    while (true) state.value(1);
  });
  // More elements than the 1000000 slots Lua's stack has by default, so one slot kept per round
  // would overflow. The largest i % 999 is 998.
  EXPECT_EQ(run("local t = {} for i = 1, 1100000 do t[i] = i % 999 end return largest(t)"), "998");
  EXPECT_THAT(run("runaway()"), HasSubstr("stack overflow"));
}

struct Counter {
  // The name that error messages give for the expected type.
  static constexpr const char* kScriptName = "counter";
  std::shared_ptr<int> count;
};

TEST_F(NativeTest, ObjectsAreCheckedBoundAndCollected) {
  const auto count = std::make_shared<int>();
  define("add", [](Counter& counter, int amount) { *counter.count += amount; });
  define("adder", [&](State state) {
    const Value counter = state.make_object<Counter>(state.table(), Counter{count});
    return state.globals()["add"].as<Function>().bound_to(counter);
  });
  EXPECT_THAT(run("add(io.stdout, 1)"), HasSubstr("counter expected, got userdata"));
  // f(2) and f(3) add up to 5. In f() the missing amount is #1, as the bound counter is not
  // counted.
  EXPECT_THAT(run("local f = adder() f(2) f(3) f()"), HasSubstr("bad argument #1 to 'add'"));
  run("collectgarbage()");
  EXPECT_EQ(*count, 5);
  // adder captures count by reference, so the collected Counter was the only other owner.
  EXPECT_EQ(count.use_count(), 1);
}

TEST_F(NativeTest, ProtectCatchesAndKeepsOuterHandles) {
  define("attempt", [](State state, Value f, Value argument) -> std::string {
    try {
      state.protect([&] { f(argument); });
      return "ok";
    } catch (const Error& error) {
      // argument is read after the failed call, which shows that handles made before protect still
      // hold. It supplies the second boom in the pattern.
      return error.what() + std::string(argument.text());
    }
  });
  EXPECT_EQ(run("return attempt(assert, 1)"), "ok");
  EXPECT_THAT(run("return attempt(error, 'boom')"), ::testing::MatchesRegex("boom.*trace.*boom"));
}

TEST(Ref, MayOutliveItsVm) {
  // Declared before the VM and therefore destroyed after it.
  Ref kept;
  Vm vm;
  vm.run([&](State state) { kept = Ref(state.list(42)); });
  vm.run([&](State state) {
    state.collect_garbage();
    // kept alone keeps the list from being collected; index 1 is its first element.
    EXPECT_TRUE(kept.get(state)[1] == 42);
  });
}

}  // namespace
}  // namespace gf::script
