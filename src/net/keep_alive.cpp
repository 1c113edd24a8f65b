/*
 * Keeps a gate connection alive by heartbeats, and replaces it after a drop. The shared state is
 * the client's interruption: setReconnectState sets it, setCancelReconnect clears it, and while it
 * is set the timer makes attempts and heartbeats pause. The timer goes through GF.reconnect, which
 * drops the old connections but keeps the seat, so that the gate handshake can be sent again
 * without a login.
 */
#include "net/keep_alive.h"

#include "core/framework.h"
#include "engine/engine.h"
#include "net/client.h"
#include "net/gate.h"

namespace gf::net {
namespace {

using core::framework;
using script::State;
using script::Value;

constexpr std::int64_t kNetCloseTime = 10;  // seconds of attempts before the player is asked

constexpr const char* kShowQuestion = "询问断线重连";
constexpr const char* kShowLoading = "显示加载中";

std::int64_t now(State state) {
  return engine::Engine::of(state).clock().wall_seconds();
}

// Does nothing while the screen or its component is absent, so the connection logic can run
// without them. The component is passed as its own first argument, as a script method expects.
void tell_common_screen(State state, const char* method, bool shown) {
  const Value screen = framework(state)["getUI"]("v_common");
  if (!screen) return;
  const Value component = screen["c_common"];
  if (component) component[method](component, shown);
}

void enter_reconnect_state(State state) {
  if (!in_town(state)) return;
  const std::int64_t time = now(state);
  // With both times equal, the first attempt waits for the next whole second.
  Client::of(state).interruption = Interruption{.start = time, .last_attempt = time};
  tell_common_screen(state, kShowQuestion, false);
  tell_common_screen(state, kShowLoading, true);
}

void leave_reconnect_state(State state) {
  Client::of(state).interruption.reset();
  tell_common_screen(state, kShowLoading, false);
}

void reconnect(State state) {
  init_connect_state(state, Reset::ForReconnect);
  const Value player_id = framework(state)["player_id"];
  conn_gate(state, Client::of(state).seat, player_id, "");
}

void check_heartbeat(State state) {
  Client& net = Client::of(state);
  if (!in_town(state) || net.interruption) return;
  const auto interval = state.globals()["CLIENT_SERVER_HEARTBEAT_TIME"].try_as<double>();
  if (!interval) script::fail("in town, CLIENT_SERVER_HEARTBEAT_TIME must be a number of seconds");

  const std::int64_t time = now(state);
  // Zero means that no heartbeat has been timed yet, so the first one is due only after a full
  // interval.
  if (net.net_heart_beat_time == 0) net.net_heart_beat_time = time;
  if (static_cast<double>(time - net.net_heart_beat_time) > *interval) {
    net.net_heart_beat_time = time;
    game_function(state, "netMessage")("heartbeat");
  }
}

}  // namespace

void define_keep_alive(const script::Library& gf) {
  gf.define("setReconnectState", enter_reconnect_state);
  gf.define("setCancelReconnect", leave_reconnect_state);
  gf.define("reconnect", reconnect);
  gf.define("checkSendHeartBeat", check_heartbeat);
}

void run_reconnect_timer(State state) {
  std::optional<Interruption>& interruption = Client::of(state).interruption;
  if (!interruption) return;
  const std::int64_t time = now(state);
  // Copies, because leaving the state clears the original. An interruption begun at 100 and left
  // alone prints 1 at 101 and 10 at 110, and at 111 the attempts end.
  const auto [start, last_attempt] = *interruption;
  if (time - start > kNetCloseTime) {
    leave_reconnect_state(state);
    tell_common_screen(state, kShowQuestion, true);
  } else if (time > last_attempt) {
    // Noted before the call, so that an attempt that raises is not repeated in the same second.
    interruption->last_attempt = time;
    state.print(fmt::format("reconnecting...{}", last_attempt - start + 1));
    framework(state)["reconnect"]();
  }
}

}  // namespace gf::net
