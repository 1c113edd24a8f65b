/*
 * Provides the server's half of the login's cryptography on OpenSSL: base64, hashes and signatures
 * cut to 8 bytes, X25519 key agreement and encrypted messages. The secret from agree_with signs as
 * it is in mac64, but is hashed down to a DES key for messages. A message is a random 8-byte iv
 * followed by the ciphertext.
 */
#include "net/server_crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

#include "platform/openssl_handle.h"

namespace gf::testing::server_crypto {
namespace {

using platform::as_bytes;
using platform::OpenSslHandle;

// Triple DES with one key three times is DES, and needs no legacy provider.
std::optional<std::string> des_cbc(std::string_view secret, std::string_view iv,
                                   std::string_view input, bool encrypts) {
  // 8 bytes three times make the 24 that the cipher takes. Its middle step decrypts, which undoes
  // the first and leaves a single DES.
  const std::string key = hash_key(secret) + hash_key(secret) + hash_key(secret);
  const OpenSslHandle<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
  // Padding adds 1 to 8 bytes: 16 bytes of input become 24.
  std::string output(input.size() + 8, '\0');
  int body = 0;
  int tail = 0;
  EVP_CipherInit(context.get(), EVP_des_ede3_cbc(), as_bytes(key), as_bytes(iv), encrypts);
  EVP_CipherUpdate(context.get(), as_bytes(output.data()), &body, as_bytes(input),
                   static_cast<int>(input.size()));
  // Fails in decryption when the padding is wrong or the last block is incomplete, the usual signs
  // of a wrong secret or a damaged message.
  if (EVP_CipherFinal(context.get(), as_bytes(output.data()) + body, &tail) != 1) return {};
  return output.substr(0, static_cast<std::size_t>(body + tail));
}

}  // namespace

std::string random_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  RAND_bytes(as_bytes(bytes.data()), static_cast<int>(size));
  return bytes;
}

std::string encode64(std::string_view bytes) {
  // Base64 turns each 3 bytes or part of them into 4 characters, and OpenSSL adds a zero byte: 1
  // byte needs 5 of the 6 reserved. The resize drops the rest.
  std::string text(bytes.size() * 2 + 4, '\0');
  text.resize(
      EVP_EncodeBlock(as_bytes(text.data()), as_bytes(bytes), static_cast<int>(bytes.size())));
  return text;
}

std::string decode64(std::string_view text) {
  std::string bytes(text.size(), '\0');
  const int size =
      EVP_DecodeBlock(as_bytes(bytes.data()), as_bytes(text), static_cast<int>(text.size()));
  if (size < 0) throw std::runtime_error("the client sent text that is not base64");
  // OpenSSL counts padding as decoded bytes. "QQ==" gives 3, and both checks take one off, which
  // leaves the single byte "A".
  return bytes.substr(0, size - text.ends_with("=") - text.ends_with("=="));
}

std::string sha1(std::string_view bytes) {
  std::string digest(SHA_DIGEST_LENGTH, '\0');
  SHA1(as_bytes(bytes), bytes.size(), as_bytes(digest.data()));
  return digest;
}

std::string hash_key(std::string_view bytes) {
  std::string digest(SHA256_DIGEST_LENGTH, '\0');
  SHA256(as_bytes(bytes), bytes.size(), as_bytes(digest.data()));
  return digest.substr(0, 8);
}

std::string mac64(std::string_view secret, std::string_view bytes) {
  std::string mac(SHA256_DIGEST_LENGTH, '\0');
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), as_bytes(bytes), bytes.size(),
       as_bytes(mac.data()), nullptr);
  return mac.substr(0, 8);
}

Agreement agree_with(std::string_view client_value) {
  using Key = OpenSslHandle<EVP_PKEY, EVP_PKEY_free>;
  // A new key pair for each call, so every login gets a secret of its own.
  const Key own(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519"));
  const Key client(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, as_bytes(client_value),
                                               client_value.size()));
  // Null for a value that is not exactly 32 bytes long, for one.
  if (!client) throw std::runtime_error("the client's public value is not valid");

  Agreement agreement{std::string(32, '\0'), std::string(32, '\0')};
  // Goes in as the room available and comes back as the length written, 32 both times, so the
  // second call can reuse it.
  std::size_t size = 32;
  EVP_PKEY_get_raw_public_key(own.get(), as_bytes(agreement.public_value.data()), &size);
  const OpenSslHandle<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(
      EVP_PKEY_CTX_new(own.get(), nullptr));
  EVP_PKEY_derive_init(context.get());
  EVP_PKEY_derive_set_peer(context.get(), client.get());
  EVP_PKEY_derive(context.get(), as_bytes(agreement.secret.data()), &size);
  return agreement;
}

std::string encrypt(std::string_view secret, std::string_view plain) {
  // Sent ahead of the ciphertext because decrypt needs it. Being random, it makes equal texts
  // encrypt differently.
  const std::string iv = random_bytes(8);
  return iv + des_cbc(secret, iv, plain, true).value();
}

std::optional<std::string> decrypt(std::string_view secret, std::string_view message) {
  // The shortest message is the iv and one block, 8 + 8 bytes, as even an empty text is padded to
  // a full block.
  if (message.size() < 16) return std::nullopt;
  return des_cbc(secret, message.substr(0, 8), message.substr(8), false);
}

}  // namespace gf::testing::server_crypto
