#include "core/finally.h"

#include "core/framework.h"

namespace gf::core {
namespace {

constexpr script::RegistryKey kFinally{"finally"};

// The error is raised again after the cleanup, when the stack that it came from is gone.
script::Value with_traceback(script::State state, script::Value error) {
  const auto message = error.try_as<std::string_view>();
  if (!message || script::has_traceback(*message)) return error;
  return state.value(fmt::format("{}\n{}", *message, state.traceback()));
}

}  // namespace

script::Value finally(script::State state) {
  if (const script::Value loaded = state.stored(kFinally)) return loaded;
  const script::Library steps = internals(state, "finally");
  steps.define("with_traceback", with_traceback);
  state.store(kFinally, state.require("waiting/finally")(script::nil, steps.table()));
  return state.stored(kFinally);
}

}  // namespace gf::core
