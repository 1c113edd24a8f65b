// Questions about compiled functions.
#pragma once

struct Proto;

namespace gf::persist {

// Whether a frame of one can go on in the other. Only line numbers and locals' names may differ.
bool same_code(const Proto& a, const Proto& b);

// Whether a register that lies below the called function still matters to a frame suspended in the
// instruction at `position`. One that does not may hold anything that the frame once handled.
bool is_register_in_use(const Proto& function, int position, int number);

}  // namespace gf::persist
