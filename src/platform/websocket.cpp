#include "platform/websocket.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace gf::platform {
namespace {

// Queued messages leave without waiting for a poll once there is this much of them.
constexpr std::size_t kBatchSize = 64 << 10;
constexpr std::size_t kLongestSubprotocol = 1000;

WebSocketUrl checked_url(std::string_view url) {
  std::optional<WebSocketUrl> parsed = WebSocketUrl::parse(url);
  if (!parsed) throw std::invalid_argument(fmt::format("'{}' is no WebSocket URL", url));
  return *std::move(parsed);
}

// It goes into a header as it is, where a line break would start another.
std::string_view checked_subprotocol(std::string_view name) {
  const auto is_printable = [](char c) { return c >= ' ' && c <= '~'; };
  if (name.size() > kLongestSubprotocol || !std::ranges::all_of(name, is_printable)) {
    throw std::invalid_argument("a subprotocol must be a short text of printable ASCII");
  }
  return name;
}

}  // namespace

WebSocket::WebSocket(std::string_view url, std::string_view subprotocol)
    : url_(checked_url(url)), framing_(url_, checked_subprotocol(subprotocol)) {
  if (url_.secure) tls_.emplace(url_.host);
  socket_.emplace(url_.host, url_.port);
}

WebSocket::~WebSocket() {
  if (socket_) transmit();
}

void WebSocket::send(WebSocketFraming::Kind kind, std::string_view message) {
  if (!socket_) return;
  framing_.send(kind, message);
  if (framing_.output_size() >= kBatchSize) poll();
}

void WebSocket::poll() {
  if (!socket_) return;
  // Receiving comes first: a send that finds the peer gone would take its last messages along.
  const std::string received = socket_->receive();
  if (!received.empty()) framing_.feed(tls_ ? tls_->feed(received) : received);
  transmit();

  if (std::optional<std::string> cause = cause_of_end()) {
    const bool established = framing_.was_established();
    if (!established && cause->empty()) cause = "closed before the handshake was answered";
    last_event_ = {established ? Event::Kind::Closed : Event::Kind::Failed, *std::move(cause)};
    socket_.reset();
  }
}

void WebSocket::flush() {
  if (framing_.output_size() > 0) poll();
}

std::optional<WebSocket::Event> WebSocket::take_event() {
  if (std::optional<std::string> message = framing_.take_message()) {
    return Event{Event::Kind::Message, *std::move(message)};
  }
  return std::exchange(last_event_, std::nullopt);
}

void WebSocket::transmit() {
  std::string output = framing_.take_output();
  if (tls_) output = tls_->seal(output);
  if (!output.empty() || socket_->unsent_size() > 0) socket_->send(output);
  backed_up_ = socket_->unsent_size() > kMostUnsent;
}

// From the top layer down, since the close of one brings that of the next with it.
std::optional<std::string> WebSocket::cause_of_end() const {
  if (framing_.has_ended()) return framing_.error();
  if (tls_ && tls_->has_ended()) return tls_->error();
  if (backed_up_) {
    return fmt::format("more than {} MiB waited to be sent: the server does not read",
                       kMostUnsent >> 20);
  }
  if (socket_->status() == TcpSocket::Status::closed) return socket_->error();
  return std::nullopt;
}

}  // namespace gf::platform
