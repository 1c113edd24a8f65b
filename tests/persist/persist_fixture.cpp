/*
 * Lets test scripts write and read persisted images and seal and unseal them, through a module
 * named "persist". It also supplies native functions for the scripts to use, one that calls back
 * into the script and one that does nothing.
 */
#include "persist/envelope.h"
#include "persist/persist.h"
#include "support/script_fixture.h"

namespace gf::testing {
namespace {

using script::State;
using script::Table;
using script::Value;

persist::Content content(bool with_code) {
  return with_code ? persist::Content::Code : persist::Content::Data;
}

Table open_persist(State owner, TestHost& /*host*/) {
  const script::Library library(owner.table(), "persist");
  library.define("write", [](Value root, Table permanents, bool with_code) {
    return persist::write_image(root, permanents, content(with_code));
  });
  library.define("read", [](std::string_view image, Table permanents, bool with_code) {
    return persist::read_image(image, permanents, content(with_code));
  });
  library.define("seal", persist::seal);
  library.define("unseal", persist::unseal);

  // A native function that waits: answers `kept` and the results of f().
  library.define("step", [](script::Values all) { return all; });
  // The continuation is found by the name "persist.step", so `step` has to be defined in this
  // library under that name.
  library.define("keep_while", [](State state, Value kept, Value f) {
    return state.then("persist.step", kept).call(f);
  });
  // Made through owner.function and not library.define, unlike the other functions here.
  library.table().set("unnamed", owner.function("unnamed", [] {}));
  return library.table();
}

const ScriptFixture kPersist("persist", open_persist);

}  // namespace
}  // namespace gf::testing
