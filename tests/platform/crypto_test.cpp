// The primitives against their published vectors.
#include <gtest/gtest.h>

#include "platform/base64.h"
#include "platform/des_cipher.h"
#include "platform/digest.h"
#include "platform/key_exchange.h"

namespace gf::platform {
namespace {

// Takes two digits for each byte, so "01ff" gives the bytes 1 and 255. The number of digits should
// be even: a single one left over would become a byte of its own.
std::string hex(const std::string& digits) {
  std::string bytes;
  for (std::size_t at = 0; at < digits.size(); at += 2) {
    bytes += static_cast<char>(std::stoi(digits.substr(at, 2), nullptr, 16));
  }
  return bytes;
}

TEST(Crypto, Base64AsInRfc4648AndInNoOtherForm) {
  // One, two and three bytes cover each length of padding. The last pair needs the digits '+' and
  // '/', in which the URL alphabet differs.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"foobar", "Zm9vYmFy"},
      {hex("fbff00"), "+/8A"},
  };
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(to_base64(bytes), text);
    EXPECT_EQ(from_base64(text), bytes);
  }
  // Missing or short padding, padding without data, text after the padding or inside it, white
  // space, and the URL alphabet.
  for (const char* text :
       {"Zg", "Zg=", "Z===", "====", "Zg==Zg==", "Z=g=", "Zm9v\n", "    Zm9v", "-_8A"}) {
    EXPECT_EQ(from_base64(text), std::nullopt) << text;
  }
}

TEST(Crypto, X25519AsInRfc7748) {
  const auto alice = hex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
  const auto from_bob = hex("de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
  EXPECT_EQ(public_value(alice),
            hex("8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a"));
  // The other side's public value comes first, the own private key second.
  EXPECT_EQ(shared_secret(from_bob, alice),
            hex("4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742"));

  // The point with coordinate 1, in little-endian order. It gives an all-zero secret with every
  // private key, so it must be refused although its length is right. The other two bad values are
  // 0 and 33 bytes long.
  const std::string low_order = hex("01") + std::string(31, '\0');
  for (const std::string& bad : {std::string(), from_bob + "x", low_order}) {
    EXPECT_EQ(shared_secret(bad, alice), std::nullopt);
  }
  EXPECT_NE(new_private_key(), new_private_key());
}

TEST(Crypto, Sha256AsInFips180AndHmacAsInRfc4231) {
  EXPECT_EQ(sha256("abc"), hex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
  EXPECT_EQ(hmac_sha256("Jefe", "what do ya want for nothing?"),
            hex("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
}

TEST(Crypto, DesAsInFips81WithAFreshIvAndPadding) {
  DesCipher cipher(hex("0123456789abcdef"));
  const std::string plain = "Now is the time for all ";
  // The IV's 8 bytes and then three blocks for the 24 characters of `plain`. As the text fills its
  // blocks exactly, its padding takes a whole block more, which the published vector lacks.
  const std::string published =
      hex("1234567890abcdef"
          "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
  const std::string padding_block = hex("62c16a27e4fcf277");

  // In turn: no padding, 33 bytes and so no whole number of blocks, an IV with nothing after it,
  // and nothing at all.
  for (const std::string& bad :
       {published, published + "x", published.substr(0, 8), std::string()}) {
    EXPECT_EQ(cipher.decrypt(bad), std::nullopt);
  }
  EXPECT_EQ(cipher.decrypt(published + padding_block), plain);
  EXPECT_EQ(cipher.decrypt(cipher.encrypt(plain)), plain);
  // Each call draws a new IV, so the same text encrypts differently.
  EXPECT_NE(cipher.encrypt(plain), cipher.encrypt(plain));
}

}  // namespace
}  // namespace gf::platform
