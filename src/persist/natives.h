// The native things that an image with code knows by name.
#pragma once

#include <optional>

#include "persist/format.h"
#include "script/script.h"

namespace gf::persist {

// A new table from name to object: the standard library's tables and functions, the iterators that
// those give out, and the VM's named native functions.
script::Table natives_by_name(script::State state);

// The native function of every closure that coroutine.wrap makes.
lua_CFunction wrapper_function();

std::optional<Continuation> continuation_name(lua_KFunction function);
lua_KFunction continuation_function(Continuation name);

// A weak table from each closure that read_image made of an operation's former code to the
// operation's key. Such a closure is saved as the operation again, not with copies of its upvalues.
script::Table former_operations(script::State state);

}  // namespace gf::persist
