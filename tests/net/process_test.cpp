/*
 * Runs the game's networking against the test servers, first as a separate process over TLS and
 * then inside this process through repeated restarts. The first test refuses a handshake and
 * expects a second login. The second compares the threads and descriptors in /proc before and
 * after, to show that leaving with open connections leaks neither.
 */
#include <gmock/gmock.h>

#include "net/game_servers.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/test_host.h"

namespace gf::testing {
namespace {

// Logs in. Once online it says goodbye, starts connections that get no answer, and leaves.
constexpr const char* kLeavingGame = R"(
  local GF = require "gf"
  print = function() end
  SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST = {{}}, {{}}
  function GF.net_msg_pack(request) return request.data end
  function GF.netMessage()
    GF.net_send(1, "goodbye")
    require("network").connect("localhost", {deaf_port})
    GF.net_open("wss://localhost:{deaf_port}", "", {{}})
    GF.net_close()
  end
  GF.SetMainloop(GF.main)
  GF.net_open("{login_url}", "", {{ login_type = "a", open_id = "b", access_token = "c" }}))";

// For /proc/self/fd the count includes the descriptor that the iteration itself opens. It does so
// in every count, so comparisons hold.
std::ptrdiff_t entries_of(const std::filesystem::path& folder) {
  return std::distance(std::filesystem::directory_iterator(folder), {});
}

TEST(NetProcess, TheSampleLogsInOverTlsAndAgainAfterARestart) {
  const TempDir dir;
  const TlsIdentity identity("DNS:localhost");
  dir.write("authority.pem", identity.certificate_pem());
  Gate gate;
  LoginServer login(gate, &identity);
  gate.set_mode(Gate::Mode::Hold);

  // OpenSSL takes its trusted certificates from SSL_CERT_FILE, which is how the game comes to
  // accept the test's own identity.
  Process game(gf_command(source_dir() / "sample", dir / "write"),
               {fmt::format("GF_SAMPLE_LOGIN=wss://localhost:{}", login.server().port()),
                "SSL_CERT_FILE=" + (dir / "authority.pem").string()});
  ASSERT_TRUE(eventually([&] { return !gate.handshakes().empty(); })) << game.output();
  // Set before the refusal goes out: the gate reads its mode at each handshake, and the game's
  // next one must find Echo. The held connection keeps Hold.
  gate.set_mode(Gate::Mode::Echo);
  gate.server().for_each_peer([](WebSocketPeer& peer) { peer.send_text("403 Forbidden"); });

  EXPECT_TRUE(game.wait_for_output("The server says")) << game.output();
  EXPECT_EQ(login.tokens().size(), 2U);
  EXPECT_EQ(game.kill().err, "");
}

TEST(NetProcess, ARestartLeavesNoThreadOrDescriptorAndWaitsForNoServer) {
  const TempDir dir;
  Gate gate;
  LoginServer login(gate);
  // Never accepts. The system still completes connections to it, so a client connects and then
  // waits for an answer that does not come.
  const TcpListener deaf;
  const std::string script =
      fmt::format(fmt::runtime(kLeavingGame), fmt::arg("deaf_port", deaf.port()),
                  fmt::arg("login_url", login.url()));

  constexpr std::size_t kRestarts = 10;
  // Counted once the servers and the listener exist, so that theirs are part of the baseline.
  const auto threads = entries_of("/proc/self/task");
  const auto descriptors = entries_of("/proc/self/fd");
  {
    TestHost test(dir.write_project("game", script));
    test.host.start();
    for (std::size_t i = 0; i < kRestarts; ++i) {
      // A script error ends the wait too, and the next assertion then shows it instead of a bare
      // timeout.
      ASSERT_TRUE(eventually([&] {
        test.host.run_frame();
        return test.host.pending_restart() || !test.errors.empty();
      }));
      ASSERT_THAT(test.errors, ::testing::IsEmpty());
      test.host.restart_if_requested();
    }
  }
  EXPECT_TRUE(eventually([&] { return entries_of("/proc/self/task") <= threads; }));
  EXPECT_TRUE(eventually([&] { return entries_of("/proc/self/fd") <= descriptors; }));
  // One "goodbye" for each restart: what was sent just before leaving must still arrive.
  EXPECT_TRUE(eventually([&] { return gate.messages().size() == kRestarts; }));
}

}  // namespace
}  // namespace gf::testing
