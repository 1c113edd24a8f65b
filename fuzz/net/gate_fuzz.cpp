// A gate's messages, one a line: the answer to the handshake, then encrypted ones.
#include "net/gate_protocol.h"
#include "support/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gf::fuzzing;
  using Kind = gf::net::GateMessage::Kind;
  static gf::net::Secret secret("the secret of a login");  // making one loads a provider
  bool accepted = false;
  for (const std::string_view message : pieces(text(data, size))) {
    const gf::net::GateMessage read = gf::net::read_gate_message(message, accepted, secret);
    if (read.kind == Kind::Accepted) accepted = true;
    if (read.kind != Kind::Payload && !read.payload.empty()) std::abort();
  }
  return 0;
}
