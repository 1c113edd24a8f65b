#include "net/gate.h"

#include <charconv>

#include "core/framework.h"
#include "net/client.h"
#include "net/keep_alive.h"

namespace gf::net {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

constexpr int kAnalyticsReport = 0x0344;

void on_accepted(State state) {
  Client& net = Client::of(state);
  net.isconnect = true;
  if (net.interruption) {
    game_function(state, "netMessage")("reconnect");
    framework(state)["setCancelReconnect"]();
  } else {
    framework(state)["set_serverid"](net.gate_url);
    game_function(state, "netMessage")("get_player_status");
  }
}

void receive(State state, const std::optional<std::string>& message) {
  const Table gf = framework(state);
  if (!message) {
    state.print("gate connection closed, CONNECT_IN_TOWN:", in_town(state));
    gf["setReconnectState"]();
    return;
  }
  const Client& net = Client::of(state);
  const GateMessage read = read_gate_message(*message, net.isconnect, *net.secret);
  switch (read.kind) {
    case GateMessage::Kind::Accepted:
      on_accepted(state);
      break;
    case GateMessage::Kind::Refused:
      gf["log"]("[ERROR] connect error");
      gf["net_close"]();
      break;
    case GateMessage::Kind::Payload:
      gf["netprocess"](read.payload);
      break;
    case GateMessage::Kind::Undecryptable:
      gf["errorLog"](
          fmt::format("dropped a gate message of {} bytes that does not decrypt", message->size()));
      break;
  }
}

// An integer where the engine makes one of it. A larger decimal id, up to 2^64 - 1, stays its
// text, so that a reconnect sends it back as the server sent it.
Value script_player_id(State state, Value player_id) {
  const Value integer = framework(state)["toint"](player_id);
  if (integer || !player_id.is_string()) return integer;
  const std::string_view text = player_id.as<std::string_view>();
  std::uint64_t id = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (failure != std::errc() || end != text.data() + text.size()) return integer;
  return state.value(std::to_string(id));
}

Table make_request(Value protoid, std::int64_t session, Value data) {
  const Table header = data.state().table(0, 3);
  header.set("protoid", protoid);
  header.set("session", session);
  header.set("response", 0);
  const Table request = data.state().table(0, 2);
  request.set("header", header);
  request.set("data", data);
  return request;
}

void net_send(State state, Value proto, Value msg) {
  if (proto.is_nil()) return;
  const Value protoid = proto.is_number() ? proto : proto["id"];
  Client& net = Client::of(state);
  if (!net.isconnect) return;

  const Table request = make_request(protoid, ++net.session, msg);
  const Value packed = game_function(state, "net_msg_pack")(request);
  if (!packed) {
    state.print("send msg failed");
  } else if (net.isconnect) {  // unless the packer has dropped the connection
    net.newclient->send_binary(net.secret->encrypt(packed.as<std::string_view>()));
  }
}

struct DroppedReports {
  bool are_told = false;
};

// Every save of the new layout sends analytics records. A game that has no server, and so no
// GF.netMessage, loses them, and is told so once; its saves must not fail for it.
void send_report(State state, script::Values extra) {
  const Table gf = framework(state);
  if (const Value handler = gf["netMessage"]) {
    handler("syncOSSRecord", extra[0], extra[1]);
  } else if (!std::exchange(state.instance<DroppedReports>().are_told, true)) {
    gf["errorLog"]("the analytics records are dropped: the game defines no GF.netMessage");
  }
}

void notify_server_event(State state, Value notice, script::Values extra) {
  if (notice.is_nil()) return;
  if (notice["id"] == kAnalyticsReport) {
    send_report(state, extra);
  } else {
    state.print("notify_server_event", notice["func"], extra);
  }
}

}  // namespace

void define_gate(const script::Library& gf) {
  gf.define("net_send", net_send);
  gf.define("notify_server_event", notify_server_event);
  gf.define("netprocess", [](State state) {
    state.print("gfclient.netprocess,it should not being called,because game should implement it");
  });
  gf.define("on_recv", [] {});
  gf.define("req_save_delete", [] {});
  // The event's arguments are the save's id and its random seed, for which no format is agreed.
  gf.define("noti_newsave", [](State state) {
    framework(state)["trig_event"]("save_new", script::nil, script::nil);
  });
}

void conn_gate(State state, Seat seat, Value player_id, std::string_view proto) {
  Client& net = Client::of(state);
  const std::int64_t index = ++net.index;
  if (!net.secret) return;  // no login has named a gate yet
  auto connection = open_connection(state, net.gate_url, proto);
  if (!connection) return;

  const Table gf = framework(state);
  gf.set("player_id", script_player_id(state, player_id));
  const std::string_view player = player_id ? player_id.text() : "";
  connection->send_text(gate_handshake(seat, player, index, *net.secret));
  net.newclient = std::move(connection);
  net.seat = std::move(seat);
}

void poll_gate(State state) {
  poll_connection(state, Client::of(state).newclient, receive, "gate");
}

}  // namespace gf::net
