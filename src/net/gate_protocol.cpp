/*
 * Builds the signed text that opens a gate connection, and sorts what comes back: plain text until
 * the handshake is accepted, encrypted payloads afterwards.
 */
#include "net/gate_protocol.h"

#include <fmt/core.h>

#include "platform/base64.h"

namespace gf::net {

std::string gate_handshake(const Seat& seat, std::string_view player_id, std::int64_t index,
                           const Secret& secret) {
  // Base64 keeps the separators out of the player id: "foo" gives "Zm9v@name#sub:1".
  const std::string text =
      fmt::format("{}@{}#{}:{}", platform::to_base64(player_id), seat.ser_name, seat.subid, index);
  return text + ":" + platform::to_base64(secret.mac(hash_key(text)));
}

GateMessage read_gate_message(std::string_view message, bool accepted, Secret& secret) {
  using Kind = GateMessage::Kind;
  if (!accepted) return {message == "200 OK" ? Kind::Accepted : Kind::Refused};
  std::optional<std::string> plain = secret.decrypt(message);
  if (!plain) return {Kind::Undecryptable};
  return {Kind::Payload, *std::move(plain)};
}

}  // namespace gf::net
