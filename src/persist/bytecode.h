// Questions about compiled functions.
#pragma once

#include <cstddef>
#include <string_view>

struct Proto;

namespace gf::persist {

// Whether a frame of one can go on in the other. Only line numbers and locals' names may differ.
bool same_code(const Proto& a, const Proto& b);

// Whether a register that lies below the called function still matters to a frame suspended in the
// instruction at `position`. One that does not may hold anything that the frame once handled.
bool is_register_in_use(const Proto& function, int position, int number);

// Throws unless a dump has the layout that this VM writes, with every count within its bytes and
// every operand within its function. It keeps damaged code out of the VM; it stops no attacker.
void check_bytecode(std::string_view dump);

// Where a saved frame of a script function lies on its stack, in slots.
struct FrameSlots {
  std::ptrdiff_t function;
  std::ptrdiff_t base;
  std::ptrdiff_t top;
};

// Throws unless a saved frame of checked code can go on from the instruction at `position`: with
// the room that its function needs, and waiting in a call that leaves what comes next what it
// needs.
void check_frame(const Proto& function, const FrameSlots& slots, int position);

}  // namespace gf::persist
