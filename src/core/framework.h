// The table GF, as the modules that extend it see it.
//
// Games replace and hook its functions, so a module calls another's by name at the time of the
// call: framework(state)["trig_event"]("UI_added", name).
#pragma once

#include "script/script.h"

namespace gf::core {

inline constexpr script::RegistryKey kFramework{"GF"};

inline script::Table framework(script::State state) {
  const script::Value made = state.stored(kFramework);
  return (made ? made : state.require("gfbase")).as<script::Table>();
}

// For defining functions of GF.
inline script::Library exports(script::State state) {
  return {framework(state), "GF"};
}

// For defining the steps of State::then and other functions that a save may name but no game sees.
inline script::Library internals(script::State state, std::string_view prefix) {
  return {state.table(), prefix};
}

// Appends a function to GF.update, which runs once a frame with the frame time.
template <typename Hook>
void add_frame_hook(script::State state, std::string_view name, Hook hook) {
  framework(state)["update"].as<script::Table>().append(
      state.named_function(name, std::move(hook)));
}

// A wait suspends the coroutine that calls it, so it can be called only where one can be suspended.
// `inside` says where: "a program", "an action" ... The error's position is the caller's, `level`
// steps out (2 for a native step of a wait written in script).
inline void expect_to_wait(script::State state, std::string_view wait, std::string_view inside,
                           int level = 1) {
  if (!state.can_wait()) {
    script::fail_at(level, "{} is called outside a coroutine that can wait: call it inside {}",
                    wait, inside);
  }
}

// Whether a value counts as a table (GF.IsTable).
bool counts_as_table(script::Value value);

// The global NEW_DATA_TEST_QRB, which chooses the data layout. Unset, it is neither true nor false,
// and each reader has its own rule for that.
inline script::Value new_layout_flag(script::State state) {
  return state.globals()["NEW_DATA_TEST_QRB"];
}

}  // namespace gf::core
