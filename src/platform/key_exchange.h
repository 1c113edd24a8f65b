// Diffie-Hellman over X25519. Keys, public values and secrets are 32 raw bytes each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gf::platform {

std::string new_private_key();
std::string public_value(std::string_view private_key);

// Empty when the peer's value has another size, or is one of the few that force a known secret.
std::optional<std::string> shared_secret(std::string_view peer_value, std::string_view private_key);

}  // namespace gf::platform
