// Beast speaks the protocol, over a stream that lives in memory in place of a socket. Writing to it
// never waits, so a message is framed within send(), and many messages leave in one system call. A
// read stays parked in it until feed() brings bytes, so an idle connection costs nothing here.
//
// This is the only file that includes Beast, which is slow to compile.
#include "platform/websocket_framing.h"

#include <fmt/core.h>

#include <deque>
#include <functional>
#include <utility>  // ahead of Asio, which in Boost 1.74 forgets to include it
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

namespace gf::platform {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using beast::error_code;

class MemoryStream {
 public:
  using executor_type = asio::io_context::executor_type;

  explicit MemoryStream(asio::io_context& io) : executor_(io.get_executor()) {}

  // Completes the parked read with the front of `input`. False when there is none.
  bool deliver(std::string_view& input) {
    if (!parked_read_) return false;
    std::exchange(parked_read_, nullptr)(input);
    return true;
  }

  std::string output;

  // The rest is what Beast asks of a stream.
  executor_type get_executor() const noexcept { return executor_; }

  template <typename Buffers, typename Handler>
  void async_read_some(const Buffers& buffers, Handler handler) {
    parked_read_ =
        [buffers, shared = std::make_shared<Handler>(std::move(handler))](std::string_view& input) {
          const std::size_t count = asio::buffer_copy(buffers, asio::buffer(input));
          input.remove_prefix(count);
          (*shared)(error_code(), count);
        };
  }

  template <typename Buffers>
  std::size_t write_some(const Buffers& buffers, error_code& error) {
    error = {};
    return write_some(buffers);
  }

  template <typename Buffers>
  std::size_t write_some(const Buffers& buffers) {
    const std::size_t before = output.size();
    for (const asio::const_buffer buffer : beast::buffers_range_ref(buffers)) {
      output += std::string_view(static_cast<const char*>(buffer.data()), buffer.size());
    }
    return output.size() - before;
  }

  template <typename Buffers, typename Handler>
  void async_write_some(const Buffers& buffers, Handler handler) {
    asio::post(executor_,
               beast::bind_front_handler(std::move(handler), error_code(), write_some(buffers)));
  }

  // Only declared: Beast allows blocking writes on a stream only if it offers blocking reads too.
  template <typename Buffers>
  std::size_t read_some(const Buffers& buffers, error_code& error);
  template <typename Buffers>
  std::size_t read_some(const Buffers& buffers);

  template <typename Handler>
  friend void async_teardown(beast::role_type /*role*/, MemoryStream& stream, Handler&& handler) {
    asio::post(stream.executor_,
               beast::bind_front_handler(std::forward<Handler>(handler), error_code()));
  }

 private:
  executor_type executor_;
  std::function<void(std::string_view&)> parked_read_;
};

void beast_close_socket(MemoryStream& /*stream*/) {}

}  // namespace

class WebSocketFraming::Protocol {
 public:
  Protocol(const WebSocketUrl& url, std::string_view subprotocol) {
    stream_.read_message_max(kLongestMessage);
    stream_.auto_fragment(false);
    stream_.set_option(websocket::stream_base::decorator(
        [name = std::string(subprotocol)](websocket::request_type& request) {
          request.set(beast::http::field::user_agent, "GF");
          if (!name.empty()) request.set(beast::http::field::sec_websocket_protocol, name);
        }));
    stream_.async_handshake(answer_, url.authority, url.target,
                            [this, offered = std::string(subprotocol)](error_code failure) {
                              if (failure) return end(failure);
                              if (auto refusal = refusal_of_subprotocol(offered)) {
                                return end(*std::move(refusal));
                              }
                              established = true;
                              read_next();
                            });
    run_handlers();
  }

  void feed(std::string_view received) {
    // Beast 1.74 goes on to the body of an answer to the handshake when it came in the same read
    // as the header, even after it has found the Content-Length over its limit, and reserves that
    // much memory. So the header is delivered first, alone, and such an answer ends there.
    for (std::size_t part = header_part(received); !ended && !received.empty();) {
      std::string_view now = received.substr(0, part);
      while (!ended && !now.empty() && stream_.next_layer().deliver(now)) run_handlers();
      if (!now.empty()) break;  // nothing reads any more
      received.remove_prefix(part);
      part = received.size();
    }
    if (!established) return;
    for (const auto& [kind, message] : std::exchange(held_back_, {})) send(kind, message);
  }

  void send(Kind kind, std::string_view message) {
    if (ended) return;
    if (!established) {
      held_back_.emplace_back(kind, message);
    } else if (message.size() > kLongestMessage) {
      end(websocket::error::message_too_big);
    } else {
      error_code failure;
      stream_.binary(kind == Kind::Binary);
      stream_.write(asio::buffer(message), failure);
      if (failure) end(failure);
    }
  }

  std::string& output() { return stream_.next_layer().output; }

  std::deque<std::string> messages;
  bool established = false;
  bool ended = false;
  std::string error;

 private:
  void read_next() {
    stream_.async_read(incoming_, [this](error_code failure, std::size_t size) {
      if (failure) return end(failure);
      if (messages.size() == kMostWaitingMessages) {
        return end(
            fmt::format("more than {} messages came that wait to be taken", kMostWaitingMessages));
      }
      messages.push_back(beast::buffers_to_string(incoming_.data()));
      incoming_.consume(size);
      read_next();
    });
  }

  // A server may choose none of the subprotocols offered, but not one that was not.
  std::optional<std::string> refusal_of_subprotocol(const std::string& offered) const {
    const auto field = beast::http::field::sec_websocket_protocol;
    const std::size_t answers = answer_.count(field);
    if (answers > 1) return "the server chose more than one subprotocol";
    if (answers == 0) return std::nullopt;
    const beast::string_view found = answer_[field];
    const std::string_view chosen(found.data(), found.size());
    if (chosen == offered) return std::nullopt;
    const std::string was_offered = offered.empty() ? "none was" : fmt::format("'{}' was", offered);
    return fmt::format("the server chose the subprotocol '{}', but {} offered", chosen,
                       was_offered);
  }

  // How much of `received` to deliver before the rest: up to the end of the handshake's header.
  std::size_t header_part(std::string_view received) {
    constexpr std::string_view kHeaderEnd = "\r\n\r\n";
    for (std::size_t i = 0; i < received.size() && header_matched_ < kHeaderEnd.size(); ++i) {
      const char next = received[i];
      header_matched_ = next == kHeaderEnd[header_matched_] ? header_matched_ + 1 : next == '\r';
      if (header_matched_ == kHeaderEnd.size()) return i + 1;
    }
    return received.size();
  }

  void run_handlers() {
    io_.restart();
    io_.poll();
  }

  void end(error_code cause) { end(cause != websocket::error::closed ? cause.message() : ""); }

  void end(std::string cause) {
    ended = true;
    error = std::move(cause);
  }

  asio::io_context io_{BOOST_ASIO_CONCURRENCY_HINT_1};
  beast::flat_buffer incoming_;
  websocket::response_type answer_;  // to the handshake
  websocket::stream<MemoryStream, /*deflateSupported=*/false> stream_{io_};
  std::vector<std::pair<Kind, std::string>> held_back_;
  std::size_t header_matched_ = 0;  // of the end of the handshake's header
};

WebSocketFraming::WebSocketFraming(const WebSocketUrl& url, std::string_view subprotocol)
    : protocol_(std::make_unique<Protocol>(url, subprotocol)) {}

WebSocketFraming::~WebSocketFraming() = default;

void WebSocketFraming::feed(std::string_view received) {
  protocol_->feed(received);
}

std::optional<std::string> WebSocketFraming::take_message() {
  if (protocol_->messages.empty()) return std::nullopt;
  std::string message = std::move(protocol_->messages.front());
  protocol_->messages.pop_front();
  return message;
}

std::size_t WebSocketFraming::message_count() const {
  return protocol_->messages.size();
}

void WebSocketFraming::send(Kind kind, std::string_view message) {
  protocol_->send(kind, message);
}

std::string WebSocketFraming::take_output() {
  return std::exchange(protocol_->output(), {});
}

std::size_t WebSocketFraming::output_size() const {
  return protocol_->output().size();
}

bool WebSocketFraming::was_established() const {
  return protocol_->established;
}

bool WebSocketFraming::has_ended() const {
  return protocol_->ended;
}

const std::string& WebSocketFraming::error() const {
  return protocol_->error;
}

}  // namespace gf::platform
