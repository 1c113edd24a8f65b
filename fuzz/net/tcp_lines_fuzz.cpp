// What a peer of the TCP client sends to a state framed in lines, over a real connection, in two
// writes: the first byte says where the second begins, so that a line may span reads. Each line
// reaches the handler without its break and no longer than the limit, at most 1,000 of them a
// frame, and the state ends closed.
#include <fmt/core.h>

#include "support/fuzz_host.h"
#include "support/tcp_listener.h"

namespace {

using gf::script::State;

// Frames enough for the client's next read, which comes every 200 of game time.
void run_a_read(gf::testing::TestHost& game) {
  constexpr int kMostLinesPerFrame = 1000;
  for (int i = 0; i < 14; ++i) {
    game.host.run_frame();
    game.run([&](State state) {
      if (state.globals()["handed"].as<int>() > kMostLinesPerFrame) std::abort();
      state.globals().set("handed", 0);
    });
  }
}

bool is_in_state(gf::testing::TestHost& game, int wanted) {
  bool found = false;
  game.run([&](State state) { found = state.globals()["st"]["state"] == wanted; });
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gf::fuzzing;
  if (size == 0) return 0;
  static gf::testing::TcpListener listener;
  gf::testing::TestHost& game = host("project", fmt::format(R"(
    GF = require "gf"
    network = require "network"
    GF.SetMainloop(GF.main)
    function connect()
      st = network.connect("127.0.0.1", {})
      st.unpack = network.unpack_line
      handed = 0
      function st.recv(_, line)
        handed = handed + 1
        wrong = wrong or line:find "\n" or #line > 64 << 10
      end
    end)",
                                                            listener.port()));
  game.run_script("connect()");
  while (!is_in_state(game, 2)) game.host.run_frame();
  std::optional<gf::testing::TcpPeer> peer = listener.accept();

  const std::string_view bytes = text(data + 1, size - 1);
  const std::size_t cut = std::min<std::size_t>(data[0], bytes.size());
  peer->write(bytes.substr(0, cut));
  run_a_read(game);
  if (is_in_state(game, 2)) peer->write(bytes.substr(cut));
  peer.reset();
  for (int reads = 0; reads < 10 && !is_in_state(game, 0); ++reads) run_a_read(game);
  bool wrong = false;
  game.run([&](State state) { wrong = static_cast<bool>(state.globals()["wrong"]); });
  if (wrong || !is_in_state(game, 0) || !game.errors.empty()) std::abort();
  return 0;
}
