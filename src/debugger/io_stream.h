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
  // Bytes that may wait for a front end that has stopped reading. Past them, a write waits for it
  // to take some, and a front end that takes none in a tenth of a second loses the link: a game
  // that prints goes on, and its memory with it, only while someone reads.
  static constexpr std::size_t kMostUnsent = std::size_t{16} << 20;

  // Opens nothing yet.
  explicit IOStream(IOStreamConfig config) : host_(std::move(config.host)), port_(config.port) {}

  // Waits up to a second for the connection.
  bool open(std::string& error);
  // What the system takes at once of what waits is still sent.
  void close();
  bool is_opened() const { return socket_ != nullptr; }
  bool is_closed() const { return socket_ == nullptr; }

  // What the system does not take at once waits, and leaves at the next write or read.
  bool write(std::string_view data, std::string& error);
  // Whether the last write failed because the front end has stopped reading.
  bool has_stalled() const { return stalled_; }
  // Waits up to `timeout` seconds for something to arrive, then takes what has, up to some MiB.
  // `data` gets what arrived, also when the call finds the connection closed.
  bool read(double timeout, std::string& data, std::string& error);

 private:
  std::string host_;
  std::uint16_t port_;
  std::unique_ptr<platform::TcpSocket> socket_;
  bool stalled_ = false;
};

}  // namespace gf::debugger
