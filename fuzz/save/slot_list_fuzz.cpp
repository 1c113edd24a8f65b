// A slot list on disk, as GF.GetSlotList reads it: a damaged one is rebuilt, never an error.
#include "core/framework.h"
#include "support/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gf::fuzzing;
  gf::testing::TestHost& game = older_layout_game();
  game.run([&](gf::script::State state) {
    const gf::script::Table gf = gf::core::framework(state);
    gf["WriteFile"](gf["GetSavePath"](1), wrapped(state, text(data, size), kSeal | kZip));
    if (!gf["GetSlotList"](1).is_table()) std::abort();
  });
  return 0;
}
