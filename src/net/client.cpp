#include "net/client.h"

#include "core/framework.h"

namespace gf::net {

using platform::WebSocket;
using script::State;

void init_connect_state(State state, Reset reason) {
  Client& net = Client::of(state);
  net.client.reset();
  net.login.reset();
  net.newclient.reset();
  net.isconnect = false;
  if (reason == Reset::ForReconnect) return;
  net.seat = {};
  net.interruption.reset();
  core::framework(state)["set_serverid"]();
}

std::unique_ptr<WebSocket> open_connection(State state, std::string_view url,
                                           std::string_view proto) {
  std::string cause;
  try {
    return std::make_unique<WebSocket>(url, proto);
  } catch (const std::invalid_argument& error) {
    cause = error.what();
  }
  state.print("websocket: " + cause);
  return nullptr;
}

void poll_connection(State state, const std::unique_ptr<WebSocket>& connection, Receiver receive,
                     const char* name) {
  using Kind = WebSocket::Event::Kind;
  if (!connection) return;
  connection->poll();
  // A handler that raises costs no other message: were the rest left for the next frame, a server
  // that sends what the game cannot read would have them taken one a frame, and queue the others.
  std::optional<script::Error> first_failure;
  std::size_t failures = 0;
  // Counted, because answering can take in more messages, and so on without end.
  for (std::size_t left = connection->event_count(); left > 0 && connection; --left) {
    std::optional<WebSocket::Event> event = connection->take_event();
    if (!event) break;
    if (event->kind != Kind::Message && !event->text.empty()) {
      state.print(fmt::format("websocket {}: {}", connection->peer(), event->text));
    }
    if (event->kind == Kind::Failed) continue;
    std::optional<std::string> message;
    if (event->kind == Kind::Message) message = std::move(event->text);
    try {
      const auto body = [&] { receive(state, message); };
      failures == 0 ? state.protect(body) : state.protect_without_traceback(body);
    } catch (const script::Error& failure) {
      if (failures++ == 0) first_failure = failure;
    }
  }
  if (failures > 1) {
    core::framework(state)["errorLog"](
        fmt::format("{} more messages of the {} raised too in this frame", failures - 1, name));
  }
  if (first_failure) throw *std::move(first_failure);
}

script::Value game_function(State state, const char* name) {
  const script::Value function = core::framework(state)[name];
  if (!function) script::fail("the network client needs the game to define GF.{}", name);
  return function;
}

}  // namespace gf::net
