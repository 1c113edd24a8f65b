#pragma once

#include <optional>
#include <string>

#include "script/state.h"

namespace gf::script {

// An active call of the running thread. It is valid until that call returns.
class StackFrame {
 public:
  // Level 0 is the running native function, level 1 its caller; empty past the outermost call.
  static std::optional<StackFrame> at(State state, int level);

  Function function();
  bool is_native();
  int current_line();  // -1 in a native function
  int line_defined();

  // Locals count from 1, in order of declaration; empty past the last.
  std::optional<Value> local(int number);

 private:
  explicit StackFrame(lua_State* thread) : thread_(thread) {}

  lua_State* thread_;
  lua_Debug record_;
};

}  // namespace gf::script
