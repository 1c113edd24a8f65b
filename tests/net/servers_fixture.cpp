// The modules that let test scripts play the server: "game_servers" and "tcp_server".
#include <algorithm>

#include "net/game_servers.h"
#include "net/server_crypto.h"
#include "support/process.h"
#include "support/script_fixture.h"

namespace gf::testing {
namespace {

using Opcode = WebSocketPeer::Opcode;
using script::State;
using script::Table;

// login is built from gate, so gate has to be declared first. Members are destroyed in reverse, so
// login also goes first at the end.
struct Servers {
  Gate gate;
  LoginServer login{gate};
};

// Calls convert on each element in order and appends what it gives, so the script's list keeps the
// order of the C++ one. No elements give an empty table.
template <typename Elements, typename Convert>
Table list_of(State state, const Elements& elements, Convert convert) {
  const Table list = state.table();
  for (const auto& element : elements) list.append(convert(element));
  return list;
}

// The position in `names` becomes the enumerator's value, so the names must stand in the enum's
// own order, and the enum must count from 0 without gaps. For example "stall" is found at index 2
// in {"accept", "decline", "stall"}, which is Upgrade::Stall.
template <typename Enum>
Enum choose(std::string_view name, std::initializer_list<std::string_view> names) {
  const auto* found = std::ranges::find(names, name);
  if (found == names.end()) script::fail("there is no choice '{}'", name);
  return static_cast<Enum>(found - names.begin());
}

// What both servers offer to scripts. The functions hold a reference to `server`, so it must live
// for as long as a script can call them. The url and address are stored once as plain fields,
// while the counts change and are therefore functions.
Table server_functions(State owner, std::string_view name, WebSocketServer& server) {
  const script::Library library(owner.table(), name);
  library.table().set("url", server.url());
  library.table().set("address", server.address());
  library.define("requests", [&] { return server.requests(); });
  library.define("open_connections", [&] { return server.open_connections(); });
  library.define("set_upgrade", [&](std::string_view choice) {
    server.set_upgrade(choose<WebSocketServer::Upgrade>(choice, {"accept", "decline", "stall"}));
  });
  // Without an argument the server goes back to repeating the client's offer. An empty string is a
  // value of its own and leaves the header out.
  library.define("answer_subprotocol", [&](std::optional<std::string> subprotocol) {
    server.answer_subprotocol(std::move(subprotocol));
  });
  library.define("hang_up", [&] { server.for_each_peer(&WebSocketPeer::hang_up); });
  library.define("send_text", [&](std::string_view text) {
    server.for_each_peer([&](WebSocketPeer& peer) { peer.send_text(text); });
  });
  library.define("send_binary", [&](std::string_view bytes) {
    server.for_each_peer([&](WebSocketPeer& peer) { peer.send(Opcode::Binary, bytes); });
  });
  return library.table();
}

Table login_functions(State owner, LoginServer& login) {
  // server_functions has already filled a table, and this second Library adds the login server's
  // own functions to that same table.
  const script::Library library(server_functions(owner, "login", login.server()), "login");
  library.define("deviate_at", [&](int number, std::optional<std::string> text) {
    login.deviate_at(number, std::move(text));
  });
  library.define("tokens", [&](State state) {
    return list_of(state, login.tokens(), [&](const LoginServer::Token& token) {
      return state.list(token.login_type, token.open_id, token.access_token, token.subprotocol);
    });
  });
  return library.table();
}

Table gate_functions(State owner, Gate& gate) {
  const script::Library library(server_functions(owner, "gate", gate.server()), "gate");
  library.define("set_mode", [&](std::string_view choice) {
    gate.set_mode(choose<Gate::Mode>(choice, {"record", "echo", "discard", "hold"}));
  });
  library.define("secret", [&] { return gate.secret(); });
  // Sends once when no count is given. A count of zero or less sends nothing.
  library.define("send", [&](std::string_view plain, std::optional<int> count) {
    for (int i = 0; i < count.value_or(1); ++i) gate.send(plain);
  });
  library.define("messages",
                 [&](State state) { return list_of(state, gate.messages(), std::identity()); });
  library.define("handshakes", [&](State state) {
    return list_of(state, gate.handshakes(), [&](const Gate::Handshake& one) {
      return state.list(one.player, one.server, one.sub_id, one.index, one.subprotocol);
    });
  });
  return library.table();
}

// frames_until(condition): runs frames, and leaves the servers' threads time in between.
auto frames_until(TestHost& test) {
  // Each try runs one frame before it asks the condition, so at least one frame runs even if the
  // condition held from the start. A condition that stays false fails the script, which has no
  // result to check.
  return [&test](State state, script::Function condition) {
    const bool held = eventually([&] {
      const script::Scope scope(state);
      test.host.run_frame();
      return static_cast<bool>(condition());
    });
    if (!held) script::fail("the condition never held");
  };
}

Table open_game_servers(State owner, TestHost& test) {
  // The functions of both tables keep references into this one object, so it belongs to `owner`
  // and not to this call's stack.
  Servers& servers = owner.instance<Servers>();
  const script::Library library(owner.table(), "game_servers");
  library.table().set("login", login_functions(owner, servers.login));
  library.table().set("gate", gate_functions(owner, servers.gate));
  library.define("base64", server_crypto::encode64);
  library.define("frames_until", frames_until(test));
  return library.table();
}

// It refuses connections until listen(), and talks to the client that it accepted last.
struct TcpServer {
  TcpListener listener{TcpListener::Start::refusing};
  // Empty before the first accept and again after close. In that state value() throws
  // std::bad_optional_access, so a script that writes or reads too early gets an error.
  std::optional<TcpPeer> peer;
};

Table open_tcp_server(State owner, TestHost& test) {
  TcpServer& server = owner.instance<TcpServer>();
  const script::Library library(owner.table(), "tcp_server");
  library.table().set("port", server.listener.port());
  library.define("listen", [&] { server.listener.listen(); });
  // Assigning replaces the peer of an earlier accept, which is destroyed here.
  library.define("accept", [&] { server.peer = server.listener.accept(); });
  library.define("write", [&](std::string_view bytes) { server.peer.value().write(bytes); });
  library.define("read", [&](std::size_t size) { return server.peer.value().read(size); });
  library.define("read_available", [&] { return server.peer.value().read_available(); });
  library.define("close", [&] { server.peer.reset(); });
  library.define("frames_until", frames_until(test));
  return library.table();
}

const ScriptFixture kGameServers("game_servers", open_game_servers);
const ScriptFixture kTcpServer("tcp_server", open_tcp_server);

}  // namespace
}  // namespace gf::testing
