/*
 * Makes X25519 private keys, computes the public value of one, and combines one with a peer's
 * value into a shared secret. Each call that takes a key loads the raw bytes into OpenSSL objects
 * that are freed on return, so no state is kept between calls. A malformed private key throws,
 * while a peer value that cannot be used gives nullopt.
 */
#include "platform/key_exchange.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

#include "platform/openssl_handle.h"

namespace gf::platform {
namespace {

constexpr int kKeySize = 32;

using Key = OpenSslHandle<EVP_PKEY, EVP_PKEY_free>;

Key load_private_key(std::string_view bytes) {
  Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, as_bytes(bytes), bytes.size()));
  if (!key) throw std::invalid_argument("not an X25519 private key");
  return key;
}

}  // namespace

// Any 32 random bytes will do, since X25519 fixes the bits it needs when it computes.
std::string new_private_key() {
  std::string key(kKeySize, '\0');
  if (RAND_priv_bytes(as_bytes(key.data()), kKeySize) != 1) {
    throw std::runtime_error("OpenSSL has no random bytes");
  }
  return key;
}

std::string public_value(std::string_view private_key) {
  std::string value(kKeySize, '\0');
  std::size_t size = value.size();
  const Key key = load_private_key(private_key);
  if (EVP_PKEY_get_raw_public_key(key.get(), as_bytes(value.data()), &size) != 1) {
    throw std::runtime_error("OpenSSL cannot compute the public value");
  }
  return value;
}

std::optional<std::string> shared_secret(std::string_view peer_value,
                                         std::string_view private_key) {
  const Key own = load_private_key(private_key);
  const Key peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, as_bytes(peer_value),
                                             peer_value.size()));
  const OpenSslHandle<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(
      EVP_PKEY_CTX_new(own.get(), nullptr));
  std::string secret(kKeySize, '\0');
  std::size_t size = secret.size();
  if (peer && context && EVP_PKEY_derive_init(context.get()) == 1 &&
      EVP_PKEY_derive_set_peer(context.get(), peer.get()) == 1 &&
      EVP_PKEY_derive(context.get(), as_bytes(secret.data()), &size) == 1) {
    return secret;
  }
  // Errors left in the thread's queue could be taken for those of a later OpenSSL call.
  ERR_clear_error();
  return std::nullopt;
}

}  // namespace gf::platform
