// What a login server or a gate sends down a WebSocket connection. The first byte's bit 0 says
// whether the rest follows an opening handshake that succeeded, or is the answer to it.
#include <fmt/core.h>

#include "net/server_crypto.h"
#include "platform/websocket_framing.h"
#include "support/fuzz_host.h"

namespace {

using namespace gf::testing::server_crypto;

std::string accepting_answer(std::string_view request) {
  constexpr std::string_view kLabel = "Sec-WebSocket-Key: ";
  const std::size_t start = request.find(kLabel) + kLabel.size();
  const std::string_view key = request.substr(start, request.find('\r', start) - start);
  return fmt::format(
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Accept: {}\r\n\r\n",
      encode64(sha1(std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using gf::platform::WebSocketFraming;
  if (size == 0) return 0;
  static const gf::platform::WebSocketUrl url = *gf::platform::WebSocketUrl::parse("ws://a:1/b");
  WebSocketFraming framing(url, "");
  if ((data[0] & 1) != 0) framing.feed(accepting_answer(framing.take_output()));
  framing.feed(gf::fuzzing::text(data + 1, size - 1));
  while (framing.take_message()) {
  }
  framing.send(WebSocketFraming::Kind::Text, "a message");
  framing.take_output();
  return 0;
}
