// The state of the module `gfclient`, which its login, gate and keep-alive share. None of it is
// saved, and a restart drops it with the script state.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/gate_protocol.h"
#include "net/login_handshake.h"
#include "platform/websocket.h"
#include "script/script.h"

namespace gf::net {

struct Login {
  LoginHandshake handshake;
  script::Ref ac_info;
  std::string proto;
};

// On the wall clock, in whole seconds.
struct Interruption {
  std::int64_t start;
  std::int64_t last_attempt;
};

// Any call into a script may replace the connections and the login, so nothing may refer into them
// across one.
struct Client {
  static Client& of(script::State state) { return state.instance<Client>(); }

  std::unique_ptr<platform::WebSocket> client;  // to the login server
  std::shared_ptr<Login> login;

  std::unique_ptr<platform::WebSocket> newclient;  // to the gate
  bool isconnect = false;                          // the gate has accepted the handshake
  std::string gate_url;
  std::shared_ptr<Secret> secret;
  Seat seat;                 // of the last gate connection that opened
  std::int64_t index = 0;    // of gate connection attempts
  std::int64_t session = 0;  // of requests

  std::optional<Interruption> interruption;  // set in the reconnect state
  std::int64_t net_heart_beat_time = 0;
};

enum class Reset { ForLogin, ForReconnect };

// Drops both connections; for a login, the seat, the reconnect state and the online marker too.
void init_connect_state(script::State state, Reset reason);

// Null, with a line on the console, for a URL or a subprotocol that cannot be used.
std::unique_ptr<platform::WebSocket> open_connection(script::State state, std::string_view url,
                                                     std::string_view proto);

// Hands `receive` what has arrived on the connection: each message, and nothing for its close.
// Should it raise, the rest is still handed over, and then the first error raised again; should it
// replace the connection, the rest is dropped. `name` names the connection in a message.
using Receiver = void (*)(script::State state, const std::optional<std::string>& message);
void poll_connection(script::State state, const std::unique_ptr<platform::WebSocket>& connection,
                     Receiver receive, const char* name);

// A function of GF that the game has to supply. Raises when it has not.
script::Value game_function(script::State state, const char* name);

}  // namespace gf::net
