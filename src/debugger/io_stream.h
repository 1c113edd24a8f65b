// The byte stream to the front end, over a non-blocking TCP socket.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tcp_socket.h"

namespace gf::debugger {

// Where the front end listens.
struct IOStreamConfig {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;
};

class IOStream {
 public:
  // Opens nothing yet.
  explicit IOStream(IOStreamConfig config) : host_(std::move(config.host)), port_(config.port) {}

  // Waits up to a second for the connection.
  bool open(std::string& error);
  void close() { socket_.reset(); }
  bool is_opened() const { return socket_ != nullptr; }
  bool is_closed() const { return socket_ == nullptr; }

  // Every byte is sent before it returns, unless the connection fails.
  bool write(std::string_view data, std::string& error);
  // Waits up to `timeout` seconds for something to arrive, then takes what has, up to some MiB.
  // `data` gets what arrived, also when the call finds the connection closed.
  bool read(double timeout, std::string& data, std::string& error);

 private:
  std::string host_;
  std::uint16_t port_;
  std::unique_ptr<platform::TcpSocket> socket_;
};

}  // namespace gf::debugger
