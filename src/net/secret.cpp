/*
 * Shortens 32-byte digests to 8 bytes, which is the key size of the DES cipher that `Secret`
 * builds from `hash_key`.
 */
#include "net/secret.h"

#include "platform/digest.h"

namespace gf::net {
namespace {

constexpr std::size_t kShortDigestSize = 8;

}  // namespace

std::string hash_key(std::string_view text) {
  return platform::sha256(text).substr(0, kShortDigestSize);
}

std::string Secret::mac(std::string_view text) const {
  return platform::hmac_sha256(bytes_, text).substr(0, kShortDigestSize);
}

}  // namespace gf::net
