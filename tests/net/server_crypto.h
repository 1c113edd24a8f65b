// The primitives as a server's author would write them from docs/network.md. They share no code
// with the client, so that a fault there does not cancel out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gf::testing::server_crypto {

std::string random_bytes(std::size_t size);
std::string encode64(std::string_view bytes);
std::string decode64(std::string_view text);
std::string sha1(std::string_view bytes);
std::string hash_key(std::string_view bytes);
std::string mac64(std::string_view secret, std::string_view bytes);

struct Agreement {
  std::string public_value;
  std::string secret;
};
// With a new private key. Throws for a bad value.
Agreement agree_with(std::string_view client_value);

std::string encrypt(std::string_view secret, std::string_view plain);
std::optional<std::string> decrypt(std::string_view secret, std::string_view message);

}  // namespace gf::testing::server_crypto
