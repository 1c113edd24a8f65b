/*
 * Reads the project's optional modules and the settings in one of them. The getters go through
 * optional_module, which keeps each module in the state under its key.
 */
#include "engine/settings.h"

namespace gf::engine {
namespace {

constexpr script::RegistryKey kSettings{"settings"};

}  // namespace

script::Value setting(script::State state, const char* name) {
  return optional_module(state, kSettings)[name];
}

std::string game_name(script::State state) {
  return setting(state, "game_name").value_or<std::string>("vqmt");
}

std::string window_title(script::State state) {
  const script::Value title = setting(state, "title");
  // A title that is set must be a text. One that is not set passes, and gets the default below.
  if (!title.is_nil() && !title.is_string()) {
    script::fail("`title` of the module 'settings' must be a text");
  }
  return title.value_or<std::string>("GF");
}

script::Value optional_module(script::State state, const script::RegistryKey& key) {
  if (const script::Value known = state.stored(key)) return known;
  const script::Value module = state.require_if_present(key.name);
  if (module && !module.is_table()) script::fail("the module '{}' must return a table", key.name);
  // A missing module is stored as an empty table, so its absence is remembered too and callers can
  // index the result untested. A module of the wrong type fails before this, and is not stored.
  state.store(key, module ? module : state.table());
  return state.stored(key);
}

}  // namespace gf::engine
