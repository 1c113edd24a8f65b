// The folders under save/. Nothing is cached: a player's files move the moment they are online.
#include "core/framework.h"
#include "save/bindings.h"
#include "save/files.h"

namespace gf::save {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

// Answers the folder it was given, so that calls can nest: the inner call makes the parent before
// the outer one makes the child.
std::string made(Table gf, std::string folder) {
  gf["MakeDirIfNotExist"](folder);
  return folder;
}

// The connection test may be absent, which counts as offline. The id is needed too, because it
// names the online folder.
bool is_online(Table gf) {
  const Value is_connected = gf["get_isconnect"];
  return is_connected.is_function() && is_connected() && gf["player_id"];
}

// Offline this gives save/single; for player 42 online it gives save/netplay/42.
std::string player_folder(Table gf) {
  made(gf, "save/");
  if (!is_online(gf)) return made(gf, "save/single");
  return made(gf, made(gf, "save/netplay") + "/" + name_text(gf["player_id"]));
}

Value player_path(State state, Value file) {
  const Table gf = framework(state);
  return gf["WritePath"](player_folder(gf) + "/" + name_text(file));
}

// Only the store layout heeds an id from the caller; the slot layout always takes the current
// scenario. Offline, file "a" of scenario 7 becomes save/single/7/a, and its folder exists before
// WritePath is called.
Value scenario_path(Layout layout, Value file, Value given_id) {
  const Table gf = framework(file.state());
  const Value id = layout == Layout::Store && given_id ? given_id : gf["cur_script_id"];
  if (!id) script::fail("no scenario is set: call SetCurScript first");
  const std::string folder = made(gf, player_folder(gf) + "/" + name_text(id));
  return gf["WritePath"](folder + "/" + name_text(file));
}

}  // namespace

void define_paths(const script::Library& gf, Layout layout) {
  gf.define("GetPlayerInfoPath", player_path);
  gf.define("GetSavePath", [=](Value file, Value id) { return scenario_path(layout, file, id); });
  gf.define("GetCurScript", [](State state) { return framework(state)["cur_script_id"]; });
  gf.define("SetCurScript",
            [](State state, Value id) { framework(state).set("cur_script_id", id); });
}

}  // namespace gf::save
