#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tcp_socket.h"

namespace gf::net {

// A TCP connection that is looked after in ticks of game time, and that keeps trying until it is
// made. It knows no script.
class TcpLink {
 public:
  static constexpr std::int64_t SOCKET_TICK_TIME = 200;
  static constexpr std::int64_t SOCKET_CONNECT_FAIL_TIMEOUT = 15000;

  enum class Event { None, Connected, TimedOut, Closed };

  TcpLink(std::string host, std::uint16_t port);

  // Once a frame. Between ticks it only goes on with an unfinished send. A tick reads only when all
  // that came has been taken, so a peer that sends faster than its messages are handled waits in
  // the system's flow control, and Closed comes once what came before the close has been taken.
  Event advance(std::int64_t game_time);

  // What has come and is not yet taken, in order.
  std::string_view unread() const { return std::string_view(inbox_).substr(taken_); }
  void take(std::size_t count) { taken_ += count; }
  // Set by the owner when it stopped taking messages at its limit for a frame, and may hold more
  // of them, complete, in its own buffer.
  bool cut_short = false;

  // What is sent before the connection is made leaves once it is. Answers the cause of a failure.
  std::optional<std::string> send(std::string_view bytes);
  void close();

 private:
  Event try_to_connect();
  Event read();

  std::string host_;
  std::uint16_t port_;
  std::optional<platform::TcpSocket> socket_;  // none after the close
  bool connected_ = false;
  std::string held_back_;  // not in the socket, which an attempt that fails takes with it
  std::optional<std::int64_t> next_tick_;
  std::int64_t waited_ = 0;
  std::string inbox_;
  std::size_t taken_ = 0;  // of the inbox
};

}  // namespace gf::net
