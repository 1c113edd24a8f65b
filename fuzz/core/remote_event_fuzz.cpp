// The text of an event from another script project. Anything but a JSON array raises an error.
#include "support/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gf::fuzzing;
  gf::testing::TestHost& game = host("project", R"(GF = require "gf")");
  run_reader(game,
             [&](gf::script::State state) { state.globals()["remote_event"](text(data, size)); });
  return 0;
}
