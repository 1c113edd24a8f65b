#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gf::platform {

// DES in CBC mode with PKCS#7 padding; each message starts with its own random IV.
//
// DES is weak: its keys can be searched. Use it only where a peer's protocol leaves no choice.
class DesCipher {
 public:
  static constexpr std::size_t kKeySize = 8;

  explicit DesCipher(std::string_view key);
  ~DesCipher();

  std::string encrypt(std::string_view plain);
  // Empty when the length or the padding is wrong. Other damage goes unnoticed.
  std::optional<std::string> decrypt(std::string_view message);

 private:
  struct Contexts;
  std::unique_ptr<Contexts> contexts_;
};

}  // namespace gf::platform
