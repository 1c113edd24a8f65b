/*
 * Gives GF its functions for measuring, cutting, splitting and joining text and lists, and for
 * showing values and the call stack. Most are defined straight from shared utilities, with small
 * adapters where an argument may be missing. The two stack helpers print to the console, one
 * through the aligned dump and the other through GF.show_table.
 */
#include "core/framework.h"
#include "core/log/dumps.h"
#include "core/log/helpers.h"
#include "core/util/arrays.h"
#include "core/util/lists.h"
#include "core/util/text.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

constexpr double kDefaultDepth = 3;

void print_with_stack(State state, Value value, Value label, Value depth) {
  const auto print_line = [&](std::string_view line) {
    const script::Scope scope(state);
    state.print(line);
  };
  const std::string traceback = state.traceback();
  for (const std::string_view line : split_words(traceback, "\n")) print_line(line);
  // A missing label becomes "<var>", and a depth that is not a number falls back to 3.
  dump_aligned(value, label ? label : state.value("<var>"),
               depth.try_as<double>().value_or(kDefaultDepth), print_line);
}

void show_call_stack(State state) {
  const Value describe_level = state.require("debug")["getinfo"];
  for (int level = 1;; ++level) {
    const script::Scope scope(state);
    const Value record = describe_level(level);
    // debug.getinfo answers nil for a level beyond the outermost call, which is what ends the
    // loop.
    if (!record) return;
    state.print(fmt::format("NO.{}", level));
    framework(state)["show_table"](record, script::nil, true);
  }
}

}  // namespace

void define_text_helpers(const script::Library& gf) {
  gf.define("char_size", character_size);
  gf.define("utf8sub", cut_characters);
  gf.define("getStrLen", [](std::optional<std::string_view> text) {
    return count_characters(text.value_or(""));
  });
  gf.define("string_split", [](State state, std::string_view text, std::string_view separator) {
    return list_of(state, split_at(text, separator));
  });
  gf.define("concat_table", join_lists);
  // A caller that passes its own set can share it between calls, and tables written by an earlier
  // call then appear as "ot".
  gf.define("table2String", [](State state, Table table, std::optional<Table> written) {
    return table_text(table, written ? *written : state.table());
  });
  gf.define("dump_print", print_with_stack);
  gf.define("show_debug_info", show_call_stack);
}

}  // namespace gf::core
