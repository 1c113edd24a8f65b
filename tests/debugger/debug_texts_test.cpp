/*
 * Checks the text that `rdaux` makes of frames, steps and stack entries by running small scripts
 * against it. Each script gets a VM of its own in which `print` is replaced by a collector, so
 * both returned and printed text can be compared as plain strings.
 */
#include "debugger/debug_texts.h"

#include <gtest/gtest.h>

#include "script/modules.h"
#include "script/script.h"
#include "script/vm.h"

namespace gf::debugger {
namespace {

// Runs `source` with `rdaux` as the debug VM's module and `print` collecting what it is given.
std::string run(std::string_view source) {
  // A new VM for each call, so no printed line or global carries over between cases.
  script::Vm vm;
  std::string result;
  vm.run([&](script::State state) {
    add_rdaux_module(state);
    // Calling the registered opener yields the module, which becomes a global so that the sources
    // need no `require`.
    state.globals().raw_set(
        "rdaux", script::native_modules(state).raw("quon/debugvm/rdaux").as<script::Function>()());
    state.globals().raw_set("printed", state.table());
    // The arguments are joined with `|` to show where one ends and the next begins. `table.concat`
    // takes only strings and numbers, so a source that prints a nil or a table would raise an
    // error.
    const script::Value collect = state.load(
        "return function(...) printed[#printed + 1] = table.concat({...}, '|') end", "=collect")();
    state.globals().raw_set("print", collect);
    result = std::string(state.load(source, "@chunk.lua")().text());
  });
  return result;
}

// Files are padded on the left so that they end at the colon before the line number, and missing
// fields appear as nil. An empty `namewhat` leaves two colons together, as in `main::nil`. In the
// last case `'then', 2` reach `print` as arguments of their own, which gives `|then|2` after the
// step's text.
TEST(DebugTexts, FollowTheirFormatsAndPrintTheFurtherArguments) {
  const std::pair<const char*, const char*> cases[] = {
      {"return rdaux.format_frame({ what = 'Lua', namewhat = 'local', name = 'walk',"
       " source = '@script/a.lua', currentline = 12 }, 'line')",
       "<frame line                    @script/a.lua:12  Lua:local:walk           >"},
      {"return rdaux.format_frame({ what = 'main', namewhat = '', source = '@m', currentline = 3 "
       "})",
       "<frame nil                                @m:3   main::nil            >"},
      {"return rdaux.format_step({ event = 'probe', file = '@script/a.lua', line = 7,"
       " scope = 'native', func = 'probe', name = '$console.log' })",
       "<step probe                   @script/a.lua:7   native:probe            $console.log>"},
      {"return rdaux.format_step({ event = 'call', file = '@b', line = 120, scope = 'script' })",
       "<step call                               @b:120  script:nil              nil>"},
      {"return rdaux.format_stack({ file = '@script/a.lua', line = 40, func = '(main)' })",
       "<stack nil                     @script/a.lua:40           (main)>"},
      {"rdaux.print_step({ event = 'line', file = '@c', line = 1, scope = 'script', func = 'f' },"
       " 'then', 2) rdaux.print_stack({ file = '@c', line = 1 }) return table.concat(printed, "
       "'\\n')",
       "<step line                               @c:1   script:f                nil>|then|2\n"
       "<stack nil                                @c:1               nil>"},
  };
  for (const auto& [source, expected] : cases) EXPECT_EQ(run(source), expected) << source;
}

}  // namespace
}  // namespace gf::debugger
