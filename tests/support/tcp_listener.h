// The server's side of a TCP connection on the loopback address, for a test that plays the peer.
// Calls block, and throw std::runtime_error when the client keeps them waiting for too long.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

namespace gf::testing {

class TcpPeer {
 public:
  explicit TcpPeer(platform::FileDescriptor socket) : socket_(std::move(socket)) {}

  int descriptor() const { return socket_.get(); }

  void write(std::string_view bytes);
  // Exactly `size` bytes, or fewer when the client closes first.
  std::string read(std::size_t size);
  // Whatever has arrived, without waiting.
  std::string read_available();

 private:
  platform::FileDescriptor socket_;
};

class TcpListener {
 public:
  // Until listen() the port is reserved, and refuses connections.
  enum class Start { listening, refusing };
  explicit TcpListener(Start start = Start::listening);

  void listen();
  std::uint16_t port() const { return port_; }
  TcpPeer accept();
  // Without waiting.
  std::optional<TcpPeer> try_accept();

  int descriptor() const { return socket_.get(); }

 private:
  platform::FileDescriptor socket_;
  std::uint16_t port_ = 0;
};

}  // namespace gf::testing
