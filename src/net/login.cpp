#include "net/login.h"

#include "core/framework.h"
#include "net/client.h"
#include "net/gate.h"
#include "net/leaving.h"

namespace gf::net {
namespace {

using core::framework;
using script::State;
using script::Value;

constexpr const char* kBrokenLoginText = "登录失败";
// A server's text is printed and logged at most this long: a failure text is a sentence for the
// player, and a message of megabytes would only flood the console and the log.
constexpr std::size_t kLongestShown = 512;

// Cut, if it must be, at the start of a UTF-8 character, saying how long it was.
std::string shown(std::string_view text) {
  if (text.size() <= kLongestShown) return std::string(text);
  constexpr unsigned char kContinuation = 0x80;
  constexpr unsigned char kTopTwoBits = 0xc0;
  std::size_t end = kLongestShown;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & kTopTwoBits) == kContinuation) --end;
  return fmt::format("{}... ({} bytes)", text.substr(0, end), text.size());
}

void net_open(State state, std::string url, std::optional<std::string> proto,
              script::Table ac_info) {
  init_connect_state(state, Reset::ForLogin);
  auto connection = open_connection(state, url, proto.value_or(""));
  if (!connection) return;
  connection->send_text(LoginHandshake::kOpening);

  Client& net = Client::of(state);
  net.client = std::move(connection);
  net.login = std::make_shared<Login>(Login{{}, script::Ref(ac_info), proto.value_or("")});
}

Account read_account(Value ac_info) {
  const auto field = [&](const char* name) {
    const Value value = ac_info[name];
    if (!value.is_string() && !value.is_number()) {
      script::fail("`{}` of the account must be a text, got {}", name, value.type_name());
    }
    return std::string(value.text());
  };
  return {field("login_type"), field("open_id"), field("access_token")};
}

void show_failure(State state, std::string_view text) {
  const Value button = state.list("确定", leave_function(state));
  framework(state)["call"]("添加提示框", text, state.list(button));
}

// Carries out what a message of the server has led to.
struct Reaction {
  void operator()(login::Ignored) const {}

  void operator()(const login::Reply& reply) const {
    Client::of(state).client->send_text(reply.text);
  }

  void operator()(login::TimedOut) const {
    state.print("server wait request timeout");
    framework(state)["net_close"]();
  }

  void operator()(login::BadChallenge) const {
    framework(state)["log"]("[ERROR] base64decode error", shown(message));
    script::fail("base64decode error");
  }

  void operator()(const login::Refused& refusal) const {
    state.print("login faild!", refusal.code, shown(refusal.text));
    show_failure(state, refusal.text);
  }

  void operator()(login::Broken broken) const {
    state.print("login faild!", broken.reason);
    show_failure(state, kBrokenLoginText);
  }

  void operator()(const login::Granted& grant) const {
    Client& net = Client::of(state);
    net.client.reset();
    net.login.reset();
    net.secret = login.handshake.secret();
    net.gate_url = "ws://" + grant.gate_address;
    conn_gate(state, {grant.server_name, grant.sub_id}, state.value(grant.player_id), login.proto);
  }

  State state;
  const Login& login;
  std::string_view message;
};

void receive(State state, const std::optional<std::string>& message) {
  if (!message) {
    state.print("server close fd");
    framework(state)["log"]("[ERROR] connect error");
    return;
  }
  const std::shared_ptr<Login> login = Client::of(state).login;
  const login::Outcome outcome =
      login->handshake.receive(*message, [&] { return read_account(login->ac_info.get(state)); });
  // Reading the account may have run a script, and that may have started over.
  if (Client::of(state).login == login) std::visit(Reaction{state, *login, *message}, outcome);
}

}  // namespace

void define_login(const script::Library& gf) {
  gf.define("net_open", net_open);
}

void poll_login(State state) {
  poll_connection(state, Client::of(state).client, receive, "login server");
}

}  // namespace gf::net
