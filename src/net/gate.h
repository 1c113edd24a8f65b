// The gate connection: its handshake, the game's requests, and what the gate sends.
#pragma once

#include "net/gate_protocol.h"
#include "script/script.h"

namespace gf::net {

void define_gate(const script::Library& gf);

// Opens a connection to the gate of the last login. The player id is a text or an integer.
void conn_gate(script::State state, Seat seat, script::Value player_id, std::string_view proto);
void poll_gate(script::State state);

}  // namespace gf::net
