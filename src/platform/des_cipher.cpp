/*
 * Encrypts and decrypts messages with OpenSSL's DES-CBC. The constructor keys one context for each
 * direction, and later calls only give it a new IV before the text runs through it. A message is
 * the IV followed by the ciphertext, so decryption needs nothing but the key. Calls change the
 * shared contexts, so two threads must not use the same direction of one object at once.
 */
#include "platform/des_cipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <limits>
#include <stdexcept>

#include "platform/openssl_handle.h"

namespace gf::platform {
namespace {

constexpr std::size_t kBlockSize = 8;
// Leaves room for a block of padding, so that the output length still fits an int.
constexpr std::size_t kLongest = std::numeric_limits<int>::max() - kBlockSize;
// OpenSSL takes -1 to mean that the context goes on encrypting or decrypting as before.
constexpr int kKeepDirection = -1;

using Context = OpenSslHandle<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

// Leaves the IV unset, for transform() to supply. A cipher that could not be fetched arrives as
// null and is reported here.
Context keyed_context(const EVP_CIPHER* cipher, std::string_view key, bool encrypts) {
  Context context(EVP_CIPHER_CTX_new());
  if (cipher == nullptr || !context ||
      EVP_CipherInit_ex2(context.get(), cipher, as_bytes(key), nullptr, encrypts, nullptr) != 1) {
    throw std::runtime_error("DES is not available: OpenSSL's legacy provider is needed");
  }
  return context;
}

// Appends the transformed input to `output`.
bool transform(const Context& context, std::string_view iv, std::string_view input,
               std::string& output) {
  // Null for cipher and key keeps those already set. The new IV also resets what an earlier
  // message, even a failed one, left in the context.
  if (input.size() > kLongest || EVP_CipherInit_ex2(context.get(), nullptr, nullptr, as_bytes(iv),
                                                    kKeepDirection, nullptr) != 1) {
    return false;
  }
  const std::size_t start = output.size();
  // Padding adds 1 to 8 bytes: 16 bytes of plain text become 24, or 32 with the IV in front. The
  // string is cut to the real length afterwards.
  output.resize(start + input.size() + kBlockSize);
  unsigned char* target = as_bytes(&output[start]);
  int body = 0;
  int tail = 0;
  if (EVP_CipherUpdate(context.get(), target, &body, as_bytes(input),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), target + body, &tail) != 1) {
    // Errors left in the thread's queue could be taken for the failure of a later, unrelated
    // OpenSSL call.
    ERR_clear_error();
    return false;
  }
  output.resize(start + static_cast<std::size_t>(body + tail));
  return true;
}

}  // namespace

// The legacy provider is loaded into a library context of our own, so that the old algorithms stay
// out of reach of TLS and of everything else in the process.
struct DesCipher::Contexts {
  // The order of the members matters: each is made from those above it, and destruction runs
  // backwards, so the library context goes last.
  OpenSslHandle<OSSL_LIB_CTX, OSSL_LIB_CTX_free> library{OSSL_LIB_CTX_new()};
  OpenSslHandle<OSSL_PROVIDER, OSSL_PROVIDER_unload> legacy{
      OSSL_PROVIDER_load(library.get(), "legacy")};
  OpenSslHandle<EVP_CIPHER, EVP_CIPHER_free> cipher{
      EVP_CIPHER_fetch(library.get(), "DES-CBC", nullptr)};
  Context encrypting;
  Context decrypting;
};

DesCipher::DesCipher(std::string_view key) : contexts_(std::make_unique<Contexts>()) {
  // OpenSSL is given no key length and would read past the end of a shorter key.
  if (key.size() != kKeySize) throw std::invalid_argument("a DES key has 8 bytes");
  contexts_->encrypting = keyed_context(contexts_->cipher.get(), key, true);
  contexts_->decrypting = keyed_context(contexts_->cipher.get(), key, false);
}

// Defined here because unique_ptr needs the complete Contexts to delete it.
DesCipher::~DesCipher() = default;

std::string DesCipher::encrypt(std::string_view plain) {
  std::string iv(kBlockSize, '\0');
  if (RAND_bytes(as_bytes(iv.data()), kBlockSize) != 1) {
    throw std::runtime_error("OpenSSL has no random bytes");
  }
  // Starts as the IV; transform() appends the ciphertext.
  std::string message = iv;
  if (!transform(contexts_->encrypting, iv, plain, message)) {
    throw std::runtime_error("OpenSSL cannot encrypt the message");
  }
  return message;
}

std::optional<std::string> DesCipher::decrypt(std::string_view message) {
  // Even an empty plain text has a block of padding, so the shortest message has 16 bytes.
  if (message.size() <= kBlockSize) return std::nullopt;
  std::string plain;
  if (!transform(contexts_->decrypting, message.substr(0, kBlockSize), message.substr(kBlockSize),
                 plain)) {
    return std::nullopt;
  }
  return plain;
}

}  // namespace gf::platform
