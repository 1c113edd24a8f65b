#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/websocket_url.h"

namespace gf::platform {

// The client's side of the WebSocket protocol, from bytes to bytes: the opening handshake, frames,
// pongs and the answer to a close. Its owner carries the bytes to and from the network.
class WebSocketFraming {
 public:
  enum class Kind { Text, Binary };

  // A longer message, in either direction, ends the connection.
  static constexpr std::size_t kLongestMessage = 16 << 20;
  // Messages received and not yet taken. A poll of the socket brings at most a MiB, which holds
  // some 58,000 of the shortest encrypted messages that a game's server sends (18 bytes), and an
  // owner that keeps up takes them all before it polls again. More than this many waiting is a
  // flood of empty frames, or an owner that has stopped taking them; it ends the connection,
  // before the queue can grow without bound.
  static constexpr std::size_t kMostWaitingMessages = 1 << 16;

  // An empty subprotocol sends no header.
  WebSocketFraming(const WebSocketUrl& url, std::string_view subprotocol);
  ~WebSocketFraming();

  // Bytes from the server.
  void feed(std::string_view received);
  std::optional<std::string> take_message();
  std::size_t message_count() const;

  // Held back until the handshake is done; dropped after the end.
  void send(Kind kind, std::string_view message);
  // Bytes for the server.
  std::string take_output();
  std::size_t output_size() const;

  bool was_established() const;
  bool has_ended() const;
  // Empty when the server closed in good order.
  const std::string& error() const;

 private:
  class Protocol;
  std::unique_ptr<Protocol> protocol_;
};

}  // namespace gf::platform
