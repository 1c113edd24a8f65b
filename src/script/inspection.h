// What a debugger reads of a thread's active calls and of values, beyond what a script can see.
// Nothing here runs a metamethod or raises a hook event. Levels count as StackFrame's do: 0 is
// the running function (inside a hook, the one that the event is about).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "script/state.h"

namespace gf::script {

struct CallRecord {
  std::string what;      // "Lua", "C", "main"
  std::string namewhat;  // how the caller named the function; empty when it did not
  std::string name;
  std::string source;
  int current_line;       // -1 in a native function
  std::ptrdiff_t height;  // orders the calls of one thread as HookEvent::height does
};
std::optional<CallRecord> call_record(State state, int level);

// Visits the locals of a level in order, then the extra arguments of a function with a variable
// argument list. The slot of each value is given back after its visit.
using NamedValueVisitor = std::function<void(std::string_view name, Value value)>;
void for_each_local(State state, int level, const NamedValueVisitor& visit);
// The upvalues of the function at a level; none when there is no such level.
void for_each_upvalue(State state, int level, const NamedValueVisitor& visit);

// "table: 0x...", as tostring gives it when no __tostring is set.
std::string address_text(Value value);

}  // namespace gf::script
