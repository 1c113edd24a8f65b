#include "platform/digest.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace gf::platform {
namespace {

std::string digest(const EVP_MD* algorithm, std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> output{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), output.data(), &size, algorithm, nullptr) != 1) {
    throw std::runtime_error("OpenSSL cannot compute the digest");
  }
  return {output.begin(), output.begin() + size};
}

}  // namespace

std::string md5(std::string_view bytes) {
  return digest(EVP_md5(), bytes);
}

std::string sha256(std::string_view bytes) {
  return digest(EVP_sha256(), bytes);
}

}  // namespace gf::platform
