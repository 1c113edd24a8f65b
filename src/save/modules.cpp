/*
 * Builds the two save modules on one table, the framework's exports. Each loader first runs
 * define_shared for the fields and functions that both layouts have, then adds its own layout's
 * functions and returns that same table. The Layout value passed along decides how the shared
 * functions behave.
 */
#include "save/modules.h"

#include "core/framework.h"
#include "save/bindings.h"
#include "save/instance_caches.h"
#include "script/modules.h"

namespace gf::save {
namespace {

using script::State;
using script::Table;

constexpr script::Integer kFirstScenario = 0x103c0001;

// The event list starts empty and needLoadEventFile starts true; a replay turns that flag off
// while it runs and on again afterwards.
script::Library define_shared(State state, Layout layout) {
  const script::Library gf = core::exports(state);
  gf.table().set("static_config", state.require("static_config"));
  state.require("co");
  state.require("json");
  gf.table().set("mainThreadEventList", state.table());
  gf.table().set("EventSaveName", state.table());
  gf.table().set("needLoadEventFile", true);

  define_paths(gf, layout);
  define_configuration(gf);
  define_version_log(gf, layout);
  define_platform_info(gf, layout);
  define_save_info(gf, layout);
  // The engine's by name, but the store is the core's, and so out of the engine's own reach.
  define_store_image(script::Library(state.require("engine").as<Table>(), "engine"));
  return gf;
}

// With its entry in package.loaded gone, a data table's module runs again at the next require. Lua
// allows existing fields to be cleared during a traversal, but not new ones to be added.
void forget_data_tables(State state) {
  const auto loaded = state.globals()["package"]["loaded"].as<Table>();
  for (auto [name, module] : loaded.pairs()) {
    if (names_data_table(name)) loaded.raw_set(name, script::nil);
  }
}

Table open_slot_layout(State state) {
  const script::Library gf = define_shared(state, Layout::Slots);
  // With this default, GetSavePath works before any SetCurScript. The store layout sets none, so
  // there it fails until an id is given or set.
  gf.table().set("cur_script_id", kFirstScenario);
  gf.define("ResetSave", forget_data_tables);
  define_slot_lists(gf);
  define_saved_caches(gf);
  define_slot_files(gf);
  define_slot_saves(gf);
  define_autosave(gf);
  define_replay(gf);
  return gf.table();
}

Table open_store_layout(State state) {
  const script::Library gf = define_shared(state, Layout::Store);
  // These four keep the slot layout's names callable: the index is always 1, and GetCanSave stays
  // false whatever SetCanSave is given.
  gf.define("ResetSave", [] {});
  gf.define("GetCurSaveIdx", [] { return 1; });
  gf.define("SetCanSave", [] {});
  gf.define("GetCanSave", [] { return false; });
  define_scenario_saves(gf);
  define_analytics(gf);
  return gf.table();
}

}  // namespace

void add_modules(State state) {
  script::add_module(state, "gfsave", open_slot_layout);
  script::add_module(state, "gfsave_newdata", open_store_layout);
}

}  // namespace gf::save
