/*
 * Wraps the VM's call record: at() finds the frame once, and the later questions fill that same
 * record with just the fields they need. function() and local() leave their answer in a stack
 * slot.
 */
#include "script/stack_frame.h"

#include "script/script.h"

namespace gf::script {

std::optional<StackFrame> StackFrame::at(State state, int level) {
  StackFrame frame(state.thread());
  if (lua_getstack(frame.thread_, level, &frame.record_) == 0) return std::nullopt;
  return frame;
}

Function StackFrame::function() {
  lua_getinfo(thread_, "f", &record_);
  return {thread_, detail::claim(thread_)};
}

bool StackFrame::is_native() {
  lua_getinfo(thread_, "S", &record_);
  return record_.what == std::string_view("C");
}

int StackFrame::current_line() {
  lua_getinfo(thread_, "l", &record_);
  return record_.currentline;
}

int StackFrame::line_defined() {
  lua_getinfo(thread_, "S", &record_);
  return record_.linedefined;
}

std::optional<Value> StackFrame::local(int number) {
  // On null nothing was pushed, so there is no slot to claim.
  if (lua_getlocal(thread_, &record_, number) == nullptr) return std::nullopt;
  return detail::claim_value(thread_);
}

}  // namespace gf::script
