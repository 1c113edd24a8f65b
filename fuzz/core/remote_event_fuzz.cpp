// The text of an event from another script project. Anything but a JSON array raises an error; an
// event is handed to the game in the next frame.
#include "support/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gf::fuzzing;
  gf::testing::TestHost& game = host("project", R"(GF = require "gf"; GF.SetMainloop(GF.main))");
  run_reader(game,
             [&](gf::script::State state) { state.globals()["remote_event"](text(data, size)); });
  game.host.run_frame();
  return 0;
}
