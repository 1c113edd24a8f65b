#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/des_cipher.h"

namespace gf::net {

// The first 8 bytes of SHA-256.
std::string hash_key(std::string_view text);

// What client and login server agreed on, and all that the protocol does with it. The bytes cannot
// be read back, so they cannot end up in a log.
class Secret {
 public:
  explicit Secret(std::string bytes) : bytes_(std::move(bytes)), cipher_(hash_key(bytes_)) {}

  // The first 8 bytes of HMAC-SHA-256.
  std::string mac(std::string_view text) const;

  std::string encrypt(std::string_view plain) { return cipher_.encrypt(plain); }
  std::optional<std::string> decrypt(std::string_view message) { return cipher_.decrypt(message); }

 private:
  std::string bytes_;
  platform::DesCipher cipher_;
};

}  // namespace gf::net
