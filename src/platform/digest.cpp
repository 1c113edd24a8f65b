/*
 * Computes MD5, SHA-256 and HMAC-SHA-256 with OpenSSL's one-shot calls. Each result goes into a
 * buffer that fits the largest digest, and only the bytes written are returned.
 */
#include "platform/digest.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

#include "platform/openssl_handle.h"

namespace gf::platform {
namespace {

std::string digest(const EVP_MD* algorithm, std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> output{};
  unsigned int size = 0;
  // Failure is a real case: a FIPS configuration of OpenSSL, for one, can refuse MD5.
  if (EVP_Digest(bytes.data(), bytes.size(), output.data(), &size, algorithm, nullptr) != 1) {
    throw std::runtime_error("OpenSSL cannot compute the digest");
  }
  // The size is 16 for MD5 and 32 for SHA-256.
  return {output.begin(), output.begin() + size};
}

}  // namespace

std::string md5(std::string_view bytes) {
  return digest(EVP_md5(), bytes);
}

std::string sha256(std::string_view bytes) {
  return digest(EVP_sha256(), bytes);
}

std::string hmac_sha256(std::string_view key, std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> output{};
  std::size_t size = 0;
  // The null arguments choose the default library context, no property query and no further
  // parameters. Failure shows as a null result here, not as a number.
  if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(),
                as_bytes(bytes), bytes.size(), output.data(), output.size(), &size) == nullptr) {
    throw std::runtime_error("OpenSSL cannot compute the MAC");
  }
  return {output.begin(), output.begin() + size};
}

}  // namespace gf::platform
