#include "debugger/io_stream.h"

#include <chrono>

namespace gf::debugger {
namespace {

using platform::TcpSocket;
using std::chrono::milliseconds;

constexpr milliseconds kOpenPatience{1000};
constexpr milliseconds kWritePatience{100};
// A front end that sends without pause must not keep the game in one read, nor have it gather
// all that it sends there: past this, the rest waits in the socket for the next poll, and a long
// frame comes in several. The game polls at every hooked event, so a MiB a poll is plenty.
constexpr std::size_t kMostReadAtOnce = std::size_t{1} << 20;

std::string cause_of(const TcpSocket& socket) {
  return socket.error().empty() ? "remote closed" : socket.error();
}

}  // namespace

bool IOStream::open(std::string& error) {
  stalled_ = false;
  auto socket = std::make_unique<TcpSocket>(host_, port_);
  if (socket->connect(kOpenPatience) != TcpSocket::Status::connected) {
    error = socket->status() == TcpSocket::Status::connecting ? "timed out" : cause_of(*socket);
    return false;
  }
  socket_ = std::move(socket);
  return true;
}

void IOStream::close() {
  if (socket_) socket_->flush();
  socket_.reset();
  stalled_ = false;
}

bool IOStream::write(std::string_view data, std::string& error) {
  if (!socket_) {
    error = "not connected";
    return false;
  }
  socket_->send(data);
  // A front end that reads slowly holds the game, as a paused one does, but one that has stopped
  // reading must not.
  while (socket_->status() != TcpSocket::Status::closed && socket_->unsent_size() > kMostUnsent) {
    const std::size_t before = socket_->unsent_size();
    if (!socket_->flush(kWritePatience) && socket_->unsent_size() >= before) {
      stalled_ = true;
      error = "the front end has stopped reading";
      return false;
    }
  }
  if (socket_->status() == TcpSocket::Status::closed) {
    error = cause_of(*socket_);
    return false;
  }
  return true;
}

bool IOStream::read(double timeout, std::string& data, std::string& error) {
  if (!socket_) {
    error = "not connected";
    return false;
  }
  socket_->flush();
  auto patience = milliseconds(static_cast<std::int64_t>(timeout * 1000));
  while (data.size() < kMostReadAtOnce) {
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
