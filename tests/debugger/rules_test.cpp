/*
 * Tests the rules that decide which steps the debugger skips, pauses at or traps. Steps are made
 * by hand and matched against rules built from the same kind of data a front end sends. A further
 * part checks the texts that describe breakpoints and the whole behavior.
 */
#include "debugger/rules.h"

#include <gtest/gtest.h>

#include "debugger/behavior.h"

namespace gf::debugger {
namespace {

// Without the last two arguments the step has no function name and is not in native scope. Other
// fields keep their defaults.
Step step_at(std::string event, std::string file, int line, std::optional<std::string> func = {},
             bool native = false) {
  Step step;
  step.event = std::move(event);
  step.file = std::move(file);
  step.line = line;
  step.func = std::move(func);
  step.native_scope = native;
  return step;
}

// As the cases show, a single character and slash right after `@` are left out, whether or not the
// character is a dot, and only once. So `@x/b` matches `@b`, while `@./x/b` keeps its `x/` and
// differs from `@x/b`.
TEST(Rules, FilesNameOneSourceOnceTheirSlashesAreAlike) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {{"@./script/a", "@script//a", true},
               {"@script//a", "@script\\a", true},
               {"@x/b", "@b", true},
               {"@./x/b", "@x/b", false},
               {"@script/a", "@script/b", false}};
  for (const auto& c : cases) EXPECT_EQ(is_same_source(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(Rules, BlackboxesLeaveAnEndOpenWithZero) {
  const Blackbox whole({{"file", "@a"}, {"start_line", 0}, {"end_line", 0}});
  const Blackbox from_ten({{"file", "@a"}, {"start_line", 10}, {"end_line", 0}});
  const Blackbox without_lines(Datum{{"file", "@a"}});
  EXPECT_TRUE(whole.match(step_at("line", "@a", 1)));
  EXPECT_FALSE(from_ten.match(step_at("line", "@a", 9)));
  EXPECT_TRUE(from_ten.match(step_at("line", "@a", 99)));
  EXPECT_FALSE(whole.match(step_at("line", "@b", 1)));
  EXPECT_FALSE(without_lines.match(step_at("line", "@a", 1)));
}

TEST(Rules, BreakpointsTestWhatTheirEventNeeds) {
  const Step probe = [] {
    Step step = step_at("probe", "@a", 3);
    step.name = "$debugger.pause";
    return step;
  }();
  // The probe named `$debugger.pause` is not matched even by a breakpoint that gives exactly its
  // name, whereas any ordinary name is.
  EXPECT_FALSE(Breakpoint({{"event", "probe"}, {"name", "$debugger.pause"}}).match(probe));
  Step own = probe;
  own.name = "story.begins";
  EXPECT_TRUE(Breakpoint({{"event", "probe"}, {"name", "story.begins"}}).match(own));

  // A call breakpoint has to name the function as well; the same file and line without it do not
  // match.
  const Step call = step_at("call", "@a", 3, "f");
  EXPECT_TRUE(
      Breakpoint({{"event", "call"}, {"file", "@a"}, {"line", 3}, {"func", "f"}}).match(call));
  EXPECT_FALSE(Breakpoint({{"event", "call"}, {"file", "@a"}, {"line", 3}}).match(call));
  EXPECT_FALSE(Breakpoint({{"event", "line"}, {"line", 3}}).match(step_at("line", "@a", 3)));
  // A file given as the number 7 is not converted to match the source "7".
  EXPECT_FALSE(
      Breakpoint({{"event", "line"}, {"file", 7}, {"line", 3}}).match(step_at("line", "7", 3)));
}

// Only a return in native scope from `__call` matches. Changing just the name, the scope or the
// trapper's state is enough to lose the match.
TEST(Rules, TheTrapperIgnoresFieldReadsAndScriptFunctions) {
  const Trapper trapper(Datum{{"state", "uncaught"}});
  EXPECT_TRUE(trapper.match(step_at("return", "@a", 1, "__call", true)));
  EXPECT_FALSE(trapper.match(step_at("return", "@a", 1, "__index", true)));
  EXPECT_FALSE(trapper.match(step_at("return", "@a", 1, "__newindex", true)));
  EXPECT_FALSE(trapper.match(step_at("return", "@a", 1, "__call", false)));
  EXPECT_FALSE(trapper.match(step_at("return", "@a", 1, "call", true)));
  EXPECT_FALSE(Trapper(Datum{{"state", "none"}}).match(step_at("return", "@a", 1, "__call", true)));
}

TEST(Rules, TheFirstMatchingBreakpointIsFoundAndTheTextListsTheSituationFirst) {
  Behavior behavior;
  behavior.set_pause_breakpoints(
      Datum::array({{{"event", "line"}, {"file", "@a"}, {"line", 1}, {"cond", "x"}},
                    {{"event", "line"}, {"file", "@a"}, {"line", 1}}}));
  // Both breakpoints fit the step, so order decides. Matching does not evaluate the condition `x`,
  // and the result points into the behavior's own list, hence the comparison of addresses.
  EXPECT_EQ(behavior.match_pause_breakpoint(step_at("line", "@a", 1)),
            &behavior.breakpoints().front());
  behavior.set_skip_situation({{"state", "always"}});
  EXPECT_EQ(behavior.to_string(),
            "<Behavior>\n"
            "    <Situation state=always>\n"
            "    <Breakpoint event=line file=@a line=1 cond=\"x\">\n"
            "    <Breakpoint event=line file=@a line=1>\n"
            "</Behavior>");
}

// As the script library's %q writes them.
TEST(Rules, AConditionIsQuotedAsAScriptString) {
  // A newline becomes a backslash and a real newline. The carriage return is written with three
  // digits, `\013`, because the digit 1 follows and would otherwise be read as part of the code;
  // the tab has no digit after it, so `\9` is enough.
  const Breakpoint breakpoint({{"event", "line"}, {"cond", "a\n\"b\"\r1\t\\"}});
  EXPECT_EQ(breakpoint.to_string(), "<Breakpoint event=line cond=\"a\\\n\\\"b\\\"\\0131\\9\\\\\">");
}

}  // namespace
}  // namespace gf::debugger
