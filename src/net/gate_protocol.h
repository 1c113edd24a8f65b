// The texts of a gate connection. They know no socket and no script.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/secret.h"

namespace gf::net {

// Where the login server has seated the player.
struct Seat {
  std::string ser_name;
  std::string subid;
};

// The signed text that opens a gate connection. `index` grows with every attempt, by which a gate
// can tell a replay.
std::string gate_handshake(const Seat& seat, std::string_view player_id, std::int64_t index,
                           const Secret& secret);

struct GateMessage {
  enum class Kind { Accepted, Refused, Payload, Undecryptable };
  Kind kind;
  std::string payload;
};

// `accepted` says whether the gate has answered the handshake already.
GateMessage read_gate_message(std::string_view message, bool accepted, Secret& secret);

}  // namespace gf::net
