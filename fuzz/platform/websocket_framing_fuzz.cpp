// What a login server or a gate sends down a WebSocket connection. The first byte's bit 0 says
// whether the rest follows an opening handshake that succeeded, or is the answer to it; with bit 1
// too, that answer chooses the subprotocol that the rest's first line names, where "game.v1" was
// offered.
#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "net/server_crypto.h"
#include "platform/websocket_framing.h"
#include "support/fuzz_host.h"

namespace {

using namespace gf::testing::server_crypto;

std::string accepting_answer(std::string_view request, std::optional<std::string_view> chosen) {
  constexpr std::string_view kLabel = "Sec-WebSocket-Key: ";
  const std::size_t start = request.find(kLabel) + kLabel.size();
  const std::string_view key = request.substr(start, request.find('\r', start) - start);
  return fmt::format(
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Accept: {}\r\n{}\r\n",
      encode64(sha1(std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11")),
      chosen ? fmt::format("Sec-WebSocket-Protocol: {}\r\n", *chosen) : "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using gf::platform::WebSocketFraming;
  if (size == 0) return 0;
  static const gf::platform::WebSocketUrl url = *gf::platform::WebSocketUrl::parse("ws://a:1/b");
  const bool accepted = (data[0] & 1) != 0;
  const bool chooses = accepted && (data[0] & 2) != 0;
  std::string_view rest = gf::fuzzing::text(data + 1, size - 1);
  std::optional<std::string_view> chosen;
  if (chooses) {
    chosen = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(chosen->size() + 1, rest.size()));
  }
  WebSocketFraming framing(url, chooses ? "game.v1" : "");
  if (accepted) framing.feed(accepting_answer(framing.take_output(), chosen));
  // What a connection answers by itself grows with what it is sent and no faster: a tiny ping
  // costs a pong that is four bytes longer, its mask, and the connection ends with one close frame
  // at most. So a server that stops reading fills the send queue only as fast as the receive queue.
  constexpr std::size_t kLongestCloseFrame = 2 + 4 + 125;
  const std::size_t output_before = framing.output_size();
  framing.feed(rest);
  if (framing.output_size() - output_before > 3 * rest.size() + kLongestCloseFrame) std::abort();
  while (framing.take_message()) {
  }
  framing.send(WebSocketFraming::Kind::Text, "a message");
  framing.take_output();
  return 0;
}
