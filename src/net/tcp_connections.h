// The connection states of the module `network`: plain tables, which the game may read and whose
// `unpack` and `recv` it may replace, each with a TcpLink in its field `tcp`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "script/script.h"

namespace gf::net {

// The module's `unpack_line`. The connections frame lines themselves for a state that has it as its
// `unpack`.
inline constexpr script::RegistryKey kLineFraming{"network.unpack_line"};

// The one state of this peer. A new one gets the module's `unpack_package` and `recv`.
script::Table connection_state(script::Table module, const std::string& ip, std::uint16_t port);

void start_connecting(script::Table st, std::optional<script::Function> on_connected);
void close_connection(script::Table st);
// A failure is printed.
void send_bytes(script::Table st, std::string_view bytes);

// Once a frame.
void advance_connections(script::State state);

}  // namespace gf::net
