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

  struct Tick {
    enum class Event { None, Connected, TimedOut, Closed };
    Event event = Event::None;
    std::string received;  // also with Closed: what came before the close
  };

  TcpLink(std::string host, std::uint16_t port);

  // Once a frame. Between ticks it only goes on with an unfinished send.
  Tick advance(std::int64_t game_time);

  // What is sent before the connection is made leaves once it is. Answers the cause of a failure.
  std::optional<std::string> send(std::string_view bytes);
  void close();

 private:
  Tick::Event try_to_connect();
  Tick read();

  std::string host_;
  std::uint16_t port_;
  std::optional<platform::TcpSocket> socket_;  // none after the close
  bool connected_ = false;
  std::string held_back_;  // not in the socket, which an attempt that fails takes with it
  std::optional<std::int64_t> next_tick_;
  std::int64_t waited_ = 0;
};

}  // namespace gf::net
