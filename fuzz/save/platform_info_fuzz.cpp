// Platform information, which may come from a server, in either layout's form: an image of data
// for the older one, compressed JSON for the new one. Damaged bytes raise an error.
#include "save/player/platform_info.h"
#include "support/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gf::fuzzing;
  using gf::save::Layout;
  gf::testing::TestHost& game = host("save/project", R"(
    NEW_DATA_TEST_QRB = false
    require "game")");
  // The first byte's bit 2 chooses the layout; its lower bits, how the rest is wrapped.
  const bool is_store = size > 0 && (data[0] & 4) != 0;
  run_reader(game, [&](gf::script::State state) {
    const std::string bytes = wrapped(state, text(data, size), is_store ? kZip : kSeal);
    gf::save::decode_platform_info(state.value(bytes), is_store ? Layout::Store : Layout::Slots);
  });
  return 0;
}
