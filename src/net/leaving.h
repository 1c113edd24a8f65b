// There is no logging out: the client leaves by restarting the engine into the game.
#pragma once

#include "script/script.h"

namespace gf::net {

void define_leaving(const script::Library& gf);

// A function that calls GF.net_close, and that the game may keep in something that it saves.
script::Value leave_function(script::State state);

}  // namespace gf::net
