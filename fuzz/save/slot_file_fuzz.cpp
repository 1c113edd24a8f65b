// A slot file of the older layout, as GF.LoadBuff reads it: bad bytes give false, never an error.
// Its image holds code, which the VM trusts, so only its checksum stands between a file and the
// decoder, and the fuzzer is not given one.
#include "core/framework.h"
#include "support/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gf::fuzzing;
  gf::testing::TestHost& game = older_layout_game();
  game.run([&](gf::script::State state) {
    const gf::script::Table gf = gf::core::framework(state);
    const gf::script::Value loaded = gf["LoadBuff"](wrapped(state, text(data, size), kZip));
    if (!loaded.is_boolean()) std::abort();
  });
  return 0;
}
