/*
 * Ties the parts together: writing collects the names of permanents and natives, has a Writer make
 * the body and seals it, and reading unseals the bytes and gives the body to a Reader.
 */
#include "persist/persist.h"

#include "persist/envelope.h"
#include "persist/natives.h"
#include "persist/reader.h"
#include "persist/writer.h"

namespace gf::persist {
namespace {

// Turns the map round, from object to name, because the writer looks up by object. For data it
// stays empty, so a native function is refused unless it is a permanent.
script::Table names_of_natives(script::State state, Content content) {
  const script::Table names = state.table();
  if (content == Content::Code) {
    for (auto [name, object] : natives_by_name(state).pairs()) {
      if (object.identity() != nullptr) names.raw_set(object, name);
    }
  }
  return names;
}

}  // namespace

std::string write_image(script::Value root, script::Table permanents, Content content) {
  const script::State state = root.state();
  const script::Scope scope(state);
  // These raw pointers keep nothing alive. The tables stay anchored on the VM's stack until the
  // scope ends.
  const Writer::Names names{raw_table(permanents), raw_table(names_of_natives(state, content)),
                            raw_table(former_operations(state))};
  return seal(Writer(state.thread(), names, content).write_body(raw_value(root)));
}

script::Value read_image(script::State state, std::string_view image, const Resolver& resolve,
                         Content content) {
  return Reader(state, unseal(image), content).read_body(resolve);
}

script::Value read_image(std::string_view image, script::Table permanents, Content content) {
  // A missing key stops the load here, whereas a Resolver may answer nil to drop the entries.
  const auto look_up = [&](script::Value key) {
    const script::Value object = permanents.raw(key);
    if (object.is_nil()) script::fail("the image needs '{}', which no longer exists", key.text());
    return object;
  };
  return read_image(permanents.state(), image, look_up, content);
}

}  // namespace gf::persist
