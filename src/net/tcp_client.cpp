/*
 * Gives scripts numbered requests and responses over TCP, with an encoder and a dispatcher of
 * their own. `set_protocol` must come before the first request or message, and `default` before
 * `send`. A request stores its callback in the connection state under a session number, and its
 * bytes go out through `sendpackage`. The frame hook reads the sockets, cuts messages off and
 * hands them to the state's `recv`, which finds the callback by that number.
 */
#include "net/tcp_client.h"

#include <utility>

#include "core/framework.h"
#include "net/client.h"
#include "net/tcp_connections.h"

namespace gf::net {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kModule{"network"};
constexpr script::RegistryKey kDefaultState{"network.default"};
constexpr script::RegistryKey kEncoder{"network.set_protocol"};
constexpr script::RegistryKey kDispatcher{"network.set_protocol"};

// A complete message if there is one, and the text that remains.
using Cut = std::pair<std::optional<std::string_view>, std::string_view>;

// The length prefix is big-endian and does not count itself: bytes 1 and 2 announce 1 * 256 + 2 =
// 258 bytes, so nothing is cut off until 260 are there. Text that is too short comes back whole.
Cut unpack_package(std::string_view text) {
  constexpr std::size_t kPrefixSize = 2;
  if (text.size() < kPrefixSize) return {std::nullopt, text};
  const std::size_t size = std::uint8_t(text[0]) * 256U + std::uint8_t(text[1]);
  if (text.size() < kPrefixSize + size) return {std::nullopt, text};
  return {text.substr(kPrefixSize, size), text.substr(kPrefixSize + size)};
}

// The "\n" is dropped: "a\nb" gives "a" and leaves "b". An empty line is a message too, unlike no
// line.
Cut unpack_line(std::string_view text) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return {std::nullopt, text};
  return {text.substr(0, end), text.substr(end + 1)};
}

Table module(State state) {
  return state.stored(kModule).as<Table>();
}

// The key is named after the function that hands its value in.
Value handed_in(State state, const script::RegistryKey& key) {
  const Value value = state.stored(key);
  if (!value) script::fail("{} must be called first", key.name);
  return value;
}

// A peer connected before gets its old state back: the link is closed and replaced, while session
// count and waiting callbacks stay.
Table connect(State state, std::string ip, std::uint16_t port, std::optional<script::Function> cb) {
  const Table st = connection_state(module(state), ip, port);
  start_connecting(st, cb);
  return st;
}

// Arguments stay out of the log, for they may hold a password.
void send_request(State state, Table st, Value id, Value args, Value on_response) {
  const std::uint64_t session = st["session"].as<std::uint64_t>() + 1;
  st.set("session", session);
  if (on_response) st["cb"].set(session, on_response);
  framework(state)["log"]("network request", session, id);
  // Looked up in the module at each call, so a script's replacement for `sendpackage` takes
  // effect.
  module(state)["sendpackage"](st, handed_in(state, kEncoder)(id, args, session), session);
}

script::Results receive(State state, Table st, Value message) {
  const script::Values decoded = handed_in(state, kDispatcher).call_for_all(message);
  const Value kind = decoded[0];
  const Value args = decoded[2];
  if (kind == "request") {
    // Only requests named "cproto" reach the game; others are dropped without an error.
    if (decoded[1] != "cproto") return state.results();
    return state.tail_call(game_function(state, "recv"), args["type"], args["info"]);
  }
  if (kind != "response") script::fail("a dispatcher must answer \"request\" or \"response\"");

  const Value session = decoded[1];
  const Value on_response = st["cb"][session];
  framework(state)["log"]("network response", session);
  if (!on_response) return state.results();
  // Removed before the call, so a second response with the same session finds no callback.
  st["cb"].set(session, script::nil);
  return state.tail_call(on_response, args);
}

void define_sending(const script::Library& network) {
  network.define("_send", send_request);
  network.define("send", [](State state, script::Values request) {
    module(state)["_send"](handed_in(state, kDefaultState), request);
  });
  network.define("sendpackage", [](State state, Table st, Value pack, Value session) {
    send_bytes(st, framework(state)["Pack"](pack, session).as<std::string_view>());
  });
  network.define("sendline", [](Table st, std::string line) { send_bytes(st, line + "\n"); });
}

}  // namespace

Table open_tcp_client(State state) {
  state.require("gf");
  state.print("network start");

  const script::Library network(state.table(), "network");
  state.store(kModule, network.table());
  network.define("set_protocol", [](State in, script::Function encode, script::Function dispatch) {
    in.store(kEncoder, encode);
    in.store(kDispatcher, dispatch);
  });
  network.define("connect", connect);
  network.define("close", close_connection);
  network.define("default", [](State in, Table st) { in.store(kDefaultState, st); });
  define_sending(network);
  network.define("recv", receive);
  network.define("unpack_package", unpack_package);
  network.define("unpack_line", unpack_line);
  // Taken after `unpack_line` is defined; a state counts as framing lines when its `unpack` equals
  // this very value.
  state.store(kLineFraming, network.table()["unpack_line"]);
  core::add_frame_hook(state, "network.advance", advance_connections);
  return network.table();
}

}  // namespace gf::net
