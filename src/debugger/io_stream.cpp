#include "debugger/io_stream.h"

#include <chrono>

namespace gf::debugger {
namespace {

using platform::TcpSocket;
using std::chrono::milliseconds;

constexpr milliseconds kOpenPatience{1000};
constexpr milliseconds kWritePatience{100};

std::string cause_of(const TcpSocket& socket) {
  return socket.error().empty() ? "remote closed" : socket.error();
}

}  // namespace

bool IOStream::open(std::string& error) {
  auto socket = std::make_unique<TcpSocket>(host_, port_);
  if (socket->connect(kOpenPatience) != TcpSocket::Status::connected) {
    error = socket->status() == TcpSocket::Status::connecting ? "timed out" : cause_of(*socket);
    return false;
  }
  socket_ = std::move(socket);
  return true;
}

bool IOStream::write(std::string_view data, std::string& error) {
  if (!socket_) {
    error = "not connected";
    return false;
  }
  socket_->send(data);
  // A front end that reads slowly holds the game, as a paused one does.
  while (!socket_->flush(kWritePatience)) {
    if (socket_->status() == TcpSocket::Status::closed) {
      error = cause_of(*socket_);
      return false;
    }
  }
  return true;
}

bool IOStream::read(double timeout, std::string& data, std::string& error) {
  if (!socket_) {
    error = "not connected";
    return false;
  }
  auto patience = milliseconds(static_cast<std::int64_t>(timeout * 1000));
  for (;;) {
    std::string received = socket_->receive(patience);
    if (received.empty()) break;
    data += received;
    patience = {};
  }
  if (socket_->status() == TcpSocket::Status::closed) {
    error = cause_of(*socket_);
    return false;
  }
  return true;
}

}  // namespace gf::debugger
