// What tools may ask about values, beyond what a script can see of them.
#pragma once

#include <functional>
#include <string>

#include "script/state.h"

namespace gf::script {

struct FunctionFacts {
  bool native;
  std::string source;        // empty for a native function
  std::string short_source;  // "[C]" for a native function
  int line_defined;          // -1 for a native function
  int last_line_defined;
  const void* address;  // of a native function's code; null for a script function
};
FunctionFacts facts_of(Function function);

// The table from which the collector reaches everything.
Table registry(State state);

// Visits each table, function, coroutine and userdata that `holder` keeps alive: weak references
// are left out, and so are the slots of the native function that asks. The label says how, in a
// form that continues a path: ".name", "[3]", "<key>", "<metatable>", "<upvalue name>",
// "<local name>". It holds no address and no control character. No metamethod is run.
using ReferenceVisitor = std::function<void(Value target, std::string label)>;
void for_each_reference(Value holder, const ReferenceVisitor& visit);

}  // namespace gf::script
