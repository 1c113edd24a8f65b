// A save of the new layout, the data store's image compressed, as GF.LoadBuff reads it: bad bytes
// give false and leave the store as it was. Sealed, they reach the data-only decoder.
#include "core/framework.h"
#include "support/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gf::fuzzing;
  gf::testing::TestHost& game = host("save/project", R"(
    NEW_DATA_TEST_QRB = true
    require "game"
    GF.InitGlobalInfo()
    GF.SetCurScript(SCENARIO))");
  game.run([&](gf::script::State state) {
    const gf::script::Table gf = gf::core::framework(state);
    const std::string bytes = wrapped(state, text(data, size), kSeal | kZip);
    const gf::script::Value loaded = gf["LoadBuff"](bytes, state.globals()["SCENARIO"]);
    if (!loaded.is_boolean()) std::abort();
  });
  return 0;
}
