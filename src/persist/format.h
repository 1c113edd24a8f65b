// The body of an image. Saves on players' disks hold all of this: a change needs a new version in
// envelope.cpp, and a reader for the old one.
//
//   body      = count external*  count-of-objects  value  contents*  (Late ... | Open ...)*  End
//   external  = ExternalKind (integer | text)
//   value     = Tag, then what the tag says
//
// An object gets the next number where a value first mentions it, and is a Reference from then on.
// The contents of tables, closures and coroutines are not written there but later, in the order of
// first mention. So neither side recurses, however deep the graph is.
//
//   table     = array-size pair-count metatable value* (key value)*
//   closure   = for each upvalue: 0 and its value, or 1 + the number of an earlier upvalue
//   coroutine = is-suspended count value*, and if it is: error-handler count frame*
//   frame     = flags result-count function-slot top-slot, then
//               for a script function: base-slot position
//               for a native one: Continuation context extra-slot outer-error-handler
#pragma once

#include <cstdint>

namespace gf::persist {

enum class ExternalKind : std::uint8_t { NumberedPermanent, NamedPermanent, Native };

enum class Tag : std::uint8_t {
  Nil,
  False,
  True,
  Integer,
  Float,
  String,
  Table,
  Reference,  // the number of an object
  External,   // a position in the list of externals

  // Only in images with code.
  Prototype,  // bytecode; it is an object, but no value of its own
  Closure,    // its prototype
  // A permanent function with the code that a call of it runs: the external, the prototype, and for
  // each upvalue the external to use when the running function has none of that name, or Nil.
  Operation,
  Coroutine,
  Wrapper,  // what coroutine.wrap gives: its coroutine
};

// What follows once the contents of all objects mentioned so far have been written.
enum class Sequel : std::uint8_t {
  End,
  Late,  // an entry of a weak table, now known to be alive: table key value contents*
  Open,  // an upvalue that lives on a stack: upvalue coroutine slot
};

enum class Continuation : std::uint8_t { None, ProtectedCall, Native };

}  // namespace gf::persist
