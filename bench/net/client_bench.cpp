/*
 * Measures what sending and idling cost a game with a connection. Game holds the servers and the
 * host, and log_in must succeed before its frames are those of a connected game. One ratio sets
 * net_send, with the frames that carry the messages, against encrypting messages of the same size.
 * The other sets idle connected frames against those of a game that never logs in, with two polls
 * added.
 */
#include <poll.h>

#include "harness/targets.h"
#include "net/game_servers.h"
#include "net/secret.h"
#include "support/process.h"
#include "support/test_host.h"

namespace gf::bench {
namespace {

constexpr std::size_t kMessageSize = 1024;
constexpr int kMessagesPerFrame = 16;

// A game in town, with a gate that reads all that it is sent and does nothing with it.
class Game {
 public:
  Game() {
    gate_.set_mode(testing::Gate::Mode::Discard);
    // Here net_msg_pack passes the data on unchanged, and netMessage sets the global that log_in
    // waits for.
    test_.run_script(R"(
      GF = require "gf"
      SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST = {}, {}
      CONNECT_IN_TOWN, CLIENT_SERVER_HEARTBEAT_TIME = true, 10
      function GF.net_msg_pack(request) return request.data end
      function GF.netMessage() online = true end
      GF.SetMainloop(GF.main))");
  }

  void log_in() {
    test_.run_script(
        fmt::format("GF.net_open('{}', '', {{ login_type = '', open_id = '', access_token = '' }})",
                    login_.url()));
    bool online = false;
    // Each try runs one frame and then reads the global, so the login advances while this waits.
    testing::eventually([&] {
      run_frame();
      test_.run([&](script::State state) { online = state.globals()["online"].is_true(); });
      return online;
    });
    if (!online) throw std::runtime_error("the benchmark's game cannot log in");
  }

  void run_frame() { test_.host.run_frame(); }
  testing::TestHost& test() { return test_; }

 private:
  // The order matters: login_ is built from gate_, and test_, declared last, is destroyed first,
  // while both servers still exist.
  testing::Gate gate_;
  testing::LoginServer login_{gate_};
  testing::TestHost test_;
};

// The frames are timed too, since it is they that hand the messages to the system.
void send_messages(benchmark::State& timer) {
  Game game;
  game.log_in();
  game.test().run([&](script::State state) {
    const script::Value net_send = state.globals()["GF"]["net_send"];
    const script::Value message = state.value(std::string(kMessageSize, 'x'));
    // An iteration is one message, not one frame: a batch of 16 sends 16 KiB and runs one frame.
    // The time is thus per message, as in encrypt_messages.
    while (timer.KeepRunningBatch(kMessagesPerFrame)) {
      const script::Scope scope(state);
      for (int i = 0; i < kMessagesPerFrame; ++i) net_send(1, message);
      game.run_frame();
    }
  });
}

void encrypt_messages(benchmark::State& timer) {
  net::Secret secret("any secret");
  const std::string message(kMessageSize, 'x');
  // Without DoNotOptimize the compiler could drop work whose result is unused.
  for (auto _ : timer) benchmark::DoNotOptimize(secret.encrypt(message));
}

void idle_frames(benchmark::State& timer) {
  Game game;
  game.log_in();
  for (auto _ : timer) game.run_frame();
}

void offline_frames_with_two_polls(benchmark::State& timer) {
  Game game;
  // Nothing connects to this listener, so each poll, with a timeout of 0, returns at once with
  // nothing ready.
  const testing::TcpListener quiet;
  pollfd request{.fd = quiet.descriptor(), .events = POLLIN};
  for (auto _ : timer) {
    game.run_frame();
    ::poll(&request, 1, 0);
    ::poll(&request, 1, 0);
  }
}

// At least 70% of the rate is at most 1 / 0.7 of the time.
const Ratio kSending("net: 1 KiB through net_send / the cipher alone", send_messages,
                     encrypt_messages, 1.42);
// With a limit of 1, the connection may add no more to a frame than the two polls cost.
const Ratio kIdle("net: a frame with an idle connection / one without, and two polls", idle_frames,
                  offline_frames_with_two_polls, 1);

}  // namespace
}  // namespace gf::bench
