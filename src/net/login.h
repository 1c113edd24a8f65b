// The login connection: LoginHandshake tied to a socket and to the game.
#pragma once

#include "script/script.h"

namespace gf::net {

void define_login(const script::Library& gf);
void poll_login(script::State state);

}  // namespace gf::net
