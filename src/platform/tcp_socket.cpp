/*
 * Drives a TCP client connection over a non-blocking socket, waiting only on the look-up's future
 * and in poll(). It has no thread of its own: connecting advances only inside calls, and send(),
 * flush() and receive() go through connect() first. Addresses are tried in order until one
 * connects; when none is left, or a later read or write fails, close() drops the socket and the
 * outbox, and the status stays closed.
 */
#include "platform/tcp_socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace gf::platform {
namespace {

using Clock = std::chrono::steady_clock;

// A peer that sends without pause must not keep the caller in receive().
constexpr std::size_t kReceiveLimit = 1 << 20;
// The limit is tested before each read, so a call can exceed it by almost one read: 1,048,575
// bytes and then 16,384 more make 1,064,959 at most.
constexpr std::size_t kReadSize = 16 << 10;

std::string describe(int cause) {
  return std::generic_category().message(cause);
}

}  // namespace

TcpSocket::TcpSocket(const std::string& host, std::uint16_t port) : lookup_(look_up(host, port)) {
  connect();
}

TcpSocket::Status TcpSocket::connect(Patience patience) {
  if (status_ != Status::connecting) return status_;
  const Deadline deadline = Clock::now() + patience;

  // get() leaves the future invalid, so this part succeeds or fails just once.
  if (lookup_.valid()) {
    if (lookup_.wait_until(deadline) != std::future_status::ready) return status_;
    try {
      addresses_ = lookup_.get();
      try_next_address(EHOSTUNREACH);
    } catch (const std::runtime_error& failure) {
      close(failure.what());
    }
  }

  while (status_ == Status::connecting && wait_for(POLLOUT, deadline)) {
    int failure = 0;
    socklen_t size = sizeof failure;
    // Writable means that the attempt is over, and SO_ERROR tells how it ended.
    if (::getsockopt(socket_.get(), SOL_SOCKET, SO_ERROR, &failure, &size) != 0) failure = errno;
    if (failure == 0) {
      status_ = Status::connected;
    } else {
      try_next_address(failure);
    }
  }
  return status_;
}

void TcpSocket::try_next_address(int last_failure) {
  while (next_address_ < addresses_.size()) {
    const SocketAddress& address = addresses_[next_address_++];
    socket_ = FileDescriptor(
        ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket_) {
      // Our users send whole messages and wait for the answer, so holding bytes back only delays.
      const int on = 1;
      ::setsockopt(socket_.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      const auto* peer = reinterpret_cast<const sockaddr*>(&address.storage);
      if (::connect(socket_.get(), peer, address.size) == 0 || errno == EINPROGRESS) return;
    }
    last_failure = errno;
  }
  close(describe(last_failure));
}

void TcpSocket::send(std::string_view bytes) {
  if (status_ == Status::closed) return;
  outbox_ += bytes;
  flush();
}

// sent_ counts the bytes at the front of the outbox that have gone. Of 100 bytes, 40 sent stay in
// place, as 60 remain; at 50 sent they are erased and sent_ returns to 0.
bool TcpSocket::flush(Patience patience) {
  const Deadline deadline = Clock::now() + patience;
  connect(patience);
  while (status_ == Status::connected && unsent_size() > 0) {
    const ssize_t count = ::send(socket_.get(), &outbox_[sent_], unsent_size(), MSG_NOSIGNAL);
    if (count >= 0) {
      sent_ += static_cast<std::size_t>(count);
    } else if (errno != EAGAIN && errno != EINTR) {
      close(describe(errno));
    } else if (!wait_for(POLLOUT, deadline)) {
      break;
    }
  }
  // Only once half has gone, so that a long backlog is not moved again after every few bytes.
  if (sent_ >= unsent_size()) outbox_.erase(0, std::exchange(sent_, 0));
  return status_ != Status::closed && unsent_size() == 0;
}

std::string TcpSocket::receive(Patience patience) {
  std::string bytes;
  const Deadline deadline = Clock::now() + patience;
  // A hang-up or an error also ends the wait, and recv() then reports it.
  if (connect(patience) != Status::connected || !wait_for(POLLIN, deadline)) return bytes;

  std::array<char, kReadSize> buffer;
  while (status_ == Status::connected && bytes.size() < kReceiveLimit) {
    const ssize_t count = ::recv(socket_.get(), buffer.data(), buffer.size(), 0);
    if (count > 0) {
      bytes.append(buffer.data(), static_cast<std::size_t>(count));
    } else if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
      break;
    } else {
      close(count == 0 ? "" : describe(errno));
    }
  }
  return bytes;
}

// Moves the descriptor out first, since close() would otherwise shut the connection. Unsent bytes
// are dropped, so flush() must have returned true before.
FileDescriptor TcpSocket::release() {
  FileDescriptor socket = std::move(socket_);
  close("");
  return socket;
}

bool TcpSocket::wait_for(short events, Deadline deadline) const {
  constexpr Patience kLongest{std::numeric_limits<int>::max()};
  pollfd request{.fd = socket_.get(), .events = events};
  int ready = 0;
  do {
    // Rounded up, so that 0.4 ms left waits 1 ms rather than spinning at 0. A deadline that has
    // passed gives 0, which still looks once.
    const Patience left = std::chrono::ceil<Patience>(deadline - Clock::now());
    ready = ::poll(&request, 1, static_cast<int>(std::clamp(left, Patience{}, kLongest).count()));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

void TcpSocket::close(std::string cause) {
  status_ = Status::closed;
  error_ = std::move(cause);
  socket_ = {};
  outbox_ = {};
  sent_ = 0;
}

}  // namespace gf::platform
