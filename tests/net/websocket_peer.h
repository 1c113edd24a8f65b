#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "net/tls_identity.h"
#include "support/tcp_listener.h"

namespace gf::testing {

// The server's end of one WebSocket connection, written from RFC 6455 and not with the client's
// library, and able to send what a library would refuse to. Calls block. One thread reads; without
// TLS, any may write.
class WebSocketPeer {
 public:
  // Thrown by what reads, once the connection has ended.
  struct Gone {};

  enum class Opcode : std::uint8_t {
    More = 0,
    Text = 1,
    Binary = 2,
    Close = 8,
    Ping = 9,
    Pong = 10
  };
  struct Frame {
    Opcode opcode;
    std::string payload;
  };

  WebSocketPeer(TcpPeer socket, const TlsIdentity* tls);

  void read_request();
  const std::string& request() const { return request_; }
  std::string header(std::string_view name) const;  // "(none)" when there is none
  // Answers the subprotocol that the request offers, or else `subprotocol` ("" for none).
  void accept_request(std::optional<std::string> subprotocol = std::nullopt);

  Frame receive();
  // Throws std::runtime_error for a frame of another kind.
  std::string receive(Opcode expected);
  // Reads and forgets all that comes.
  [[noreturn]] void drain();

  void send(Opcode opcode, std::string_view payload, bool is_last = true);
  void send_text(std::string_view text) { send(Opcode::Text, text); }
  void write(std::string_view bytes);

  // Without a close frame. What was written still arrives, and a blocked read ends.
  void hang_up();

 private:
  std::size_t read_some(char* buffer, std::size_t size);
  std::string read(std::size_t size);
  std::uint64_t read_number(std::size_t size);

  TcpPeer socket_;
  platform::OpenSslHandle<SSL, SSL_free> tls_;
  std::mutex writing_;
  std::string request_;
};

}  // namespace gf::testing
