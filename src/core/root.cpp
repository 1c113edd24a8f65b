#include "core/root.h"

#include "core/frame_entry.h"
#include "core/framework.h"
#include "core/record_macros.h"
#include "engine/resources.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;

constexpr int kRunningNormally = 2;

// After `const` and the save system. A module may use what those before it define, and the order of
// the frame hooks follows from this one.
constexpr const char* kLoadOrder[] = {
    "gfdata",     "gfarray",  "gfutil", "gfcall",   "gflog", "gftime", "gfengineprofile",
    "gfsnapshot", "gfaction", "gfcom",  "gfclient", "gfgit", "gfview",
};

void make_folder_if_missing(State state, std::string_view name) {
  const Table gf = framework(state);
  const script::Value path = gf["WritePath"](name);
  if (!gf["IsDirExist"](path)) gf["MakeDir"](path);
}

// What modules all over the load order ask for while they load.
void define_basics(const script::Library& gf) {
  gf.define("MakeDirIfNotExist", make_folder_if_missing);
  gf.define("isServer", [] { return false; });
}

}  // namespace

Table open_base(State state) {
  const Table gf = state.table();
  gf.set("run_state", kRunningNormally);
  gf.set("projdata", state.table());
  gf.set("update", state.table());
  state.store(kFramework, gf);
  state.name_in_tracebacks(gf, "GF");
  return gf;
}

Table open_root(State state) {
  const script::Library gf = exports(state);
  const Table fallback = state.table();
  fallback.set("__index", state.require("engine"));
  gf.table().set_metatable(fallback);
  define_basics(gf);

  state.require("const");
  state.require(new_layout_flag(state).is_false() ? "gfsave" : "gfsave_newdata");
  for (const char* module : kLoadOrder) state.require(module);

  engine::publish_resource_tables(state.require("dir").as<Table>());
  script::Library(state.globals(), "_G").define("DB_EVAL", expand_record_macros);
  gf.define("openGC", [](State in) { framework(in).set("close_gc", false); });
  gf.define("closeGC", [](State in) { framework(in).set("close_gc", true); });
  gf.define("main", run_frame);
  return gf.table();
}

}  // namespace gf::core
