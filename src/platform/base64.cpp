/*
 * Converts between bytes and base64 text with OpenSSL's block functions. Both directions size the
 * result beforehand from whole groups, three bytes to four digits. Decoding checks the form of the
 * text first and trims the result last.
 */
#include "platform/base64.h"

#include <openssl/evp.h>

#include <limits>
#include <stdexcept>

#include "platform/openssl_handle.h"

namespace gf::platform {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kGroupBytes = 3;
constexpr std::size_t kGroupDigits = 4;
// Half the int range, because the encoded text is a third longer than its input and its length
// must fit an int too.
constexpr std::size_t kLongest = std::numeric_limits<int>::max() / 2;

}  // namespace

std::string to_base64(std::string_view bytes) {
  if (bytes.size() > kLongest) throw std::length_error("too long for base64");
  std::string text((bytes.size() + kGroupBytes - 1) / kGroupBytes * kGroupDigits, '\0');
  EVP_EncodeBlock(as_bytes(text.data()), as_bytes(bytes), static_cast<int>(bytes.size()));
  return text;
}

std::optional<std::string> from_base64(std::string_view text) {
  // OpenSSL would skip blanks at both ends, and take "=" anywhere for a digit.
  const std::string_view padding =
      text.substr(std::min(text.find_first_not_of(kAlphabet), text.size()));
  // The rest starts at the first character outside the alphabet, so a line break in the middle
  // puts more than padding into it.
  const bool well_padded = padding.empty() || padding == "=" || padding == "==";
  if (!well_padded || text.size() % kGroupDigits != 0 || text.size() > kLongest)
    return std::nullopt;

  std::string bytes(text.size() / kGroupDigits * kGroupBytes, '\0');
  EVP_DecodeBlock(as_bytes(bytes.data()), as_bytes(text), static_cast<int>(text.size()));
  // OpenSSL decodes padding as zero bytes: "TQ==" gives three, of which one is kept.
  bytes.resize(bytes.size() - padding.size());
  return bytes;
}

}  // namespace gf::platform
