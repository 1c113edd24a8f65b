// A login server's messages, one a line, through every step of the handshake; and each line as the
// result that grants or refuses the login.
#include "net/login_handshake.h"
#include "support/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gf::fuzzing;
  gf::net::LoginHandshake handshake;
  const auto account = [] { return gf::net::Account{"type", "open id", "token"}; };
  for (const std::string_view message : pieces(text(data, size))) {
    handshake.receive(message, account);
    gf::net::login::read_result(message);
  }
  return 0;
}
