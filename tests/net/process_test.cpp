#include <gmock/gmock.h>

#include "net/game_servers.h"
#include "support/process.h"
#include "support/test_host.h"

namespace gf::testing {
namespace {

// Logs in. Once online it says goodbye to the gate, and does `then` in the same frame.
std::string online_game(const std::string& login_url, std::string_view then) {
  return fmt::format(R"(
    local GF = require "gf"
    SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST = {{}}, {{}}
    function GF.net_msg_pack(request) return request.data end
    function GF.netMessage() GF.net_send(1, "goodbye") online = true end
    table.insert(GF.update, function() if online then {} end end)
    GF.SetMainloop(GF.main)
    GF.net_open("{}", "", {{ login_type = "a", open_id = "b", access_token = "c" }}))",
                     then, login_url);
}

std::ptrdiff_t entries_of(const std::filesystem::path& folder) {
  return std::distance(std::filesystem::directory_iterator(folder), {});
}

TEST(NetRestart, AGameInAnotherProcessLogsInOverTls) {
  const TempDir dir;
  const TlsIdentity identity("DNS:localhost");
  dir.write("authority.pem", identity.certificate_pem());
  Gate gate;
  LoginServer login(gate, &identity);
  const std::string url = fmt::format("wss://localhost:{}", login.server().port());

  Process game(
      gf_command(dir.write_project("game", online_game(url, "GF.net_close()")), dir / "write"),
      {"SSL_CERT_FILE=" + (dir / "authority.pem").string()});
  EXPECT_TRUE(eventually([&] { return gate.messages().size() >= 2; })) << game.output();
  EXPECT_EQ(game.kill().err, "");
}

TEST(NetRestart, LeavesNoThreadOrDescriptorAndWaitsForNoServer) {
  const TempDir dir;
  Gate gate;
  LoginServer login(gate);
  const TcpListener deaf;
  const std::string leave = fmt::format(
      R"(GF.net_send(1, "last words")
         require("network").connect("localhost", {0})
         GF.net_open("wss://localhost:{0}", "", {{}})
         GF.net_close())",
      deaf.port());

  constexpr std::size_t kRestarts = 10;
  const auto threads = entries_of("/proc/self/task");
  const auto descriptors = entries_of("/proc/self/fd");
  {
    TestHost test(
        dir.write_project("game", "print = function() end " + online_game(login.url(), leave)));
    test.host.start();
    for (std::size_t i = 0; i < kRestarts; ++i) {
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
  EXPECT_TRUE(eventually([&] { return gate.messages().size() == 2 * kRestarts; }));
}

}  // namespace
}  // namespace gf::testing
