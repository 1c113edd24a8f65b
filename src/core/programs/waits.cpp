// The native steps of wait1 and wait_case, which waiting/waits.lua sequences.
#include "core/framework.h"
#include "core/programs/logic_context.h"
#include "core/programs/programs.h"
#include "core/scheduler/event_record.h"
#include "script/stack_frame.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;
using script::Values;

// The event's name.
std::string_view describe_wait(Values args) {
  const Value name = args[0].is_table() ? args[0][1] : args[0];
  return split_event_name(name.as<std::string_view>()).first;
}

// The hooks after the wait may have triggered events of their own.
Value accept_case(State state, Value fired, bool reusable) {
  const Context context = logic_context(state);
  context.table().set("info", fired["e"]);
  if (reusable) context.keep_spare_case(fired.as<Table>());
  return fired["id"];
}

// Before anything is registered for a coroutine that cannot wait.
void expect_program_to_wait(State state, std::string_view wait) {
  expect_to_wait(state, wait, "a program", 2);
}

void print_trace(State state, Values line) {
  if (state.globals()["SERVER_EVENT_SYNC"]) state.print(line);
}

// Warns early of what would make a save in the older layout fail.
void reject_userdata_locals(State state) {
  for (int level = 1; auto frame = script::StackFrame::at(state, level); ++level) {
    for (int number = 1;; ++number) {
      const script::Scope scope(state);
      const std::optional<Value> local = frame->local(number);
      if (!local || !*local) break;
      if (local->is_userdata()) script::fail("userdata !!");
    }
  }
}

// The running program's name, and how far into its body function it is. That function is the one
// just inside the outermost native call: the protected call of the pool.
std::pair<Value, std::optional<int>> describe_position(State state) {
  std::optional<int> inner_offset;
  std::optional<int> body_offset;
  for (int level = 0; auto frame = script::StackFrame::at(state, level); ++level) {
    if (frame->is_native()) {
      if (inner_offset) body_offset = inner_offset;
      inner_offset.reset();
    } else {
      inner_offset = frame->current_line() - frame->line_defined();
    }
  }
  return {logic_context(state).program_names()[state.running()], body_offset};
}

}  // namespace

void define_waits(const script::Library& gf) {
  const State state = gf.table().state();
  const script::Library steps = internals(state, "waits");
  steps.define("expect_to_wait", expect_program_to_wait);
  steps.define("describe_wait", describe_wait);
  steps.define("accept_case", accept_case);
  steps.define("print_trace", print_trace);
  steps.define("reject_userdata_locals", reject_userdata_locals);
  state.require("waiting/waits")(gf.table(), steps.table());
  gf.define("get_dialogue_debug_info", describe_position);
}

}  // namespace gf::core
