#pragma once

#include "script/script.h"

namespace gf::script {

// A userdata that holds nothing but its user value, and so needs no finaliser.
//
// What a userdata with a finaliser can reach survives one more collection and counts as live, which
// puts off the next one: if most garbage hangs on such objects, memory grows without bound. An
// object that carries much script data is therefore one of these, with its C++ part inside.
Value make_plain_userdata(Table metatable, Value user_value);

}  // namespace gf::script
