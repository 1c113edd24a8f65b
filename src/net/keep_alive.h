// Staying connected while the player is in town: the heartbeat, and reconnecting after a drop.
#pragma once

#include "script/script.h"

namespace gf::net {

// The game's global that says whether the player is in town.
inline script::Value in_town(script::State state) {
  return state.globals()["CONNECT_IN_TOWN"];
}

void define_keep_alive(const script::Library& gf);

// Once a frame. In the reconnect state, it makes an attempt each second, and in the end gives up.
void run_reconnect_timer(script::State state);

}  // namespace gf::net
