#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/tcp_socket.h"
#include "platform/tls_session.h"
#include "platform/websocket_framing.h"
#include "platform/websocket_url.h"

namespace gf::platform {

// A WebSocket client connection, driven by poll(). No call waits for the network.
//
// It calls nobody back: its owner takes the events one by one, and so may drop it at any of them.
class WebSocket {
 public:
  struct Event {
    enum class Kind {
      Message,
      Closed,  // the last event of a connection that was established
      Failed,  // the only event of one that never was
    };
    Kind kind;
    std::string text;  // the message, or the cause of the end; empty for an orderly close
  };

  // Bytes that wait to be sent, past which the connection ends: a server that sends pings and never
  // reads would have the pongs pile up without bound. Room for the longest message twice over.
  static constexpr std::size_t kMostUnsent = 2 * WebSocketFraming::kLongestMessage;

  // An empty subprotocol sends no header. Throws std::invalid_argument for a bad URL or
  // subprotocol.
  WebSocket(std::string_view url, std::string_view subprotocol);
  // Hands the system what it takes of the messages still queued, and closes the socket.
  ~WebSocket();

  // Messages are queued, and leave together at the next poll() or flush(). Those sent before the
  // connection is open leave once it is, and those sent after its end are dropped.
  void send_text(std::string_view text) { send(WebSocketFraming::Kind::Text, text); }
  void send_binary(std::string_view bytes) { send(WebSocketFraming::Kind::Binary, bytes); }

  // Receives and sends what can be. Idle, it costs one system call.
  void poll();
  // The same, but only if messages are queued.
  void flush();
  std::optional<Event> take_event();
  std::size_t event_count() const { return framing_.message_count() + (last_event_ ? 1 : 0); }

  // Host and port, for messages.
  const std::string& peer() const { return url_.authority; }

 private:
  void send(WebSocketFraming::Kind kind, std::string_view message);
  void transmit();
  std::optional<std::string> cause_of_end() const;

  WebSocketUrl url_;
  WebSocketFraming framing_;
  std::optional<TlsSession> tls_;
  std::optional<TcpSocket> socket_;  // none after the end
  std::optional<Event> last_event_;
  bool backed_up_ = false;  // more than kMostUnsent waited
};

}  // namespace gf::platform
