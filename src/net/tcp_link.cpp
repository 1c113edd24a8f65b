/*
 * Drives one socket through connecting, reading and closing. `advance` flushes a connected socket
 * on each call, but connects or reads at most once per tick; `read` refills the inbox only after
 * the owner has taken all of it. Once `close` drops the socket, `advance` does nothing and `send`
 * fails.
 */
#include "net/tcp_link.h"

#include <utility>

namespace gf::net {
namespace {

using Status = platform::TcpSocket::Status;

// A peer that sends without pause must not hold up the frame for ever.
constexpr std::size_t kMostPerTick = 4 << 20;

}  // namespace

TcpLink::TcpLink(std::string host, std::uint16_t port)
    : host_(std::move(host)), port_(port), socket_(std::in_place, host_, port_) {}

TcpLink::Event TcpLink::advance(std::int64_t game_time) {
  if (!socket_) return Event::None;
  if (connected_) socket_->flush();
  if (next_tick_ && game_time < *next_tick_) return Event::None;
  next_tick_ = game_time + SOCKET_TICK_TIME;
  return connected_ ? read() : try_to_connect();
}

TcpLink::Event TcpLink::try_to_connect() {
  const Status status = socket_->connect();
  if (status == Status::connected) {
    connected_ = true;
    socket_->send(std::exchange(held_back_, {}));
    return Event::Connected;
  }

  // Counts tries, not time passed: 15000 / 200 = 75 tries without success report TimedOut, after
  // which the count starts over and trying goes on.
  waited_ += SOCKET_TICK_TIME;
  const bool timed_out = waited_ >= SOCKET_CONNECT_FAIL_TIMEOUT;
  if (timed_out) waited_ = 0;
  if (timed_out || status == Status::closed) socket_.emplace(host_, port_);
  return timed_out ? Event::TimedOut : Event::None;
}

TcpLink::Event TcpLink::read() {
  if (!unread().empty()) return Event::None;
  inbox_.clear();
  taken_ = 0;
  while (inbox_.size() < kMostPerTick) {
    const std::string bytes = socket_->receive();
    if (bytes.empty()) break;
    inbox_ += bytes;
  }
  // With bytes still unread the close is not reported; a later tick finds the inbox taken and
  // reports it then.
  if (socket_->status() != Status::closed || !unread().empty()) return Event::None;
  close();
  return Event::Closed;
}

std::optional<std::string> TcpLink::send(std::string_view bytes) {
  if (!socket_) return "closed";
  if (!connected_) {
    held_back_ += bytes;
    return std::nullopt;
  }
  socket_->send(bytes);
  if (socket_->status() == Status::closed) return socket_->error();
  return std::nullopt;
}

void TcpLink::close() {
  socket_.reset();
  held_back_.clear();
  inbox_.clear();
  taken_ = 0;
}

}  // namespace gf::net
