// The new layout's saves: the data store's image in one file for each scenario, or on the server.
#include "core/framework.h"
#include "save/bindings.h"
#include "save/files.h"
#include "save/player/save_info.h"
#include "script/finally.h"

namespace gf::save {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

constexpr const char* kFileName = "save";

bool is_in_step_with_server(State state) {
  return static_cast<bool>(state.globals()["SERVER_EVENT_SYNC"]);
}

void save(State state, Value id) {
  const Table gf = framework(state);
  const double started = processor_seconds(state);
  gf["WriteFile"](gf["GetSavePath"](kFileName, id), gf["zip"](gf["save_ofile"]()));
  state.print("save spend time:", processor_seconds(state) - started);
  // The record that the save takes in is written at once: otherwise it would wait for the next
  // change of the platform information, and a game that quit first would lose it.
  script::run_with_cleanup(
      state, [&] { gf["SaveLeaveOSSRecord"](); },
      [&] {
        if (settle_pending_save_info(id)) gf["SaveGlobalInfo"]();
      });
}

Value read_file(State state, Value id) {
  const Table gf = framework(state);
  const double started = processor_seconds(state);
  const Value bytes = gf["LoadFile"](gf["GetSavePath"](kFileName, id));
  if (!bytes) report_missing_save(state, kFileName);
  state.print("Load spend time:", processor_seconds(state) - started);
  return bytes;
}

bool install(Value image, Value source) {
  const Table gf = framework(image.state());
  if (gf["load_ofile"](image, source).is_false()) return false;
  gf.set("cacheData", gf.state().table());
  return true;
}

bool load_bytes(State state, Value given, Value id) {
  const Table gf = framework(state);
  const bool is_local = !given_bytes(given);
  const Value bytes = is_local ? gf["getLocalScriptSave"](id) : given;
  if (!bytes) return false;
  const Value source = is_local ? gf["GetSavePath"](kFileName, id) : state.value("the save");
  const Value image = gf["unzip"](bytes, kMostSaveBytes);
  if (!image) gf["log"](fmt::format("{} does not load: it does not decompress", source.text()));
  return image && install(image, source);
}

// LoadBuff reads the file itself, so that it can name the file when it is damaged.
Value load(State state, Value id) {
  return framework(state)["LoadBuff"]("", id);
}

void delete_save(State state, Value id) {
  const Table gf = framework(state);
  remove_file(gf["GetSavePath"](kFileName, id));
  gf["DeleteSaveInfo"](id);
}

script::Results save_for_server(State state) {
  if (!is_in_step_with_server(state)) return state.results();
  const Table gf = framework(state);
  gf["call"]("杂项_记录存档时间");
  const Value image = gf["save_ofile"]();
  settle_pending_save_info(state.value(script::nil));
  return state.results(image);
}

bool load_from_server(State state, Value image) {
  if (!is_in_step_with_server(state) || !install(image, state.value("the server's image"))) {
    return false;
  }
  state.print("loadScriptData Done ", image.length());
  return true;
}

}  // namespace

void define_scenario_saves(const script::Library& gf) {
  gf.define("Save", save);
  gf.define("getLocalScriptSave", read_file);
  gf.define("LoadBuff", load_bytes);
  gf.define("Load", load);
  gf.define("DeleteSave", delete_save);
  gf.define("saveScriptData", save_for_server);
  gf.define("loadScriptData", load_from_server);
}

}  // namespace gf::save
