// What screens keep over a save and a load: one table for each, under the screen's name.
#include <algorithm>
#include <vector>

#include "core/framework.h"
#include "core/programs/apart.h"
#include "ui/manager/manager.h"
#include "ui/nodes.h"

namespace gf::ui {
namespace {

using core::framework;
using script::Integer;
using script::State;
using script::Table;
using script::Value;

// The table sits in the script state's own registry, and both clearing and loading put another
// table in this slot, so it has to be fetched again for each use rather than kept.
constexpr script::RegistryKey kSaveData{"UI save data"};

Table save_data(State state) {
  return state.stored(kSaveData).as<Table>();
}

// A table fetched before this call is no longer the one that gets saved. Scripts that call
// `ClearUIData` receive the new one.
Table renew_save_data(State state) {
  state.store(kSaveData, state.table());
  return save_data(state);
}

Table query(State state, Value screen, Value sub_key) {
  const Table data = save_data(state).subtable(screen);
  return sub_key.is_nil() ? data : data.subtable(sub_key);
}

// With a nil `sub_key` the screen's whole record goes, its `__visible` and `__index` marks
// included, so a later load does not bring the screen back. The answer is nil in every case.
Value drop(State state, Value screen, Value sub_key) {
  const Table all = save_data(state);
  if (const Value data = all[screen]) {
    sub_key.is_nil() ? all.set(screen, script::nil) : data.set(sub_key, script::nil);
  }
  return state.value(script::nil);
}

bool is_marked_visible(Value data) {
  return data.is_table() && data["__visible"].is_true();
}

// Marks only screens that already have a table here. The result is the stored table itself, so
// later changes to the data show in it too.
Table save(State state) {
  const Table gf = framework(state);
  const Table all = save_data(state);

  // A screen that has left the stage since the last save must not come back at a load.
  for (auto [name, data] : all.pairs()) {
    if (is_marked_visible(data)) data.set("__visible", false);
  }
  // Children without data are counted as well, so the indexes may have gaps. With A (no data), B
  // and C visible on the stage, B gets 2 and C gets 3; only their order matters.
  Integer place = 0;
  for_each_child(gf["Stage"](), [&](Value screen) {
    ++place;
    const Value data = all[screen["name"]];
    if (!data.is_table()) return;
    const bool visible = screen["visible"].is_true();
    data.set("__visible", visible);
    // A hidden screen may keep an old `__index`, which is not read while `__visible` is false.
    if (visible) data.set("__index", place);
  });

  // A fresh table, so that texts of an earlier save do not linger in this one. It shares the key
  // space with the screens' names.
  all.set("__text", state.table());
  gf["GetTextRecorded"](all["__text"]);
  return all;
}

// Pairs sort by place first and by name where places are equal. A marked screen without an integer
// `__index` counts as place 0 and so comes early.
std::vector<std::string> visible_screens_in_order(Table all) {
  std::vector<std::pair<Integer, std::string>> placed;
  for (auto [name, data] : all.pairs()) {
    if (!name.is_string() || !is_marked_visible(data)) continue;
    placed.emplace_back(data["__index"].try_as<Integer>().value_or(0), name.as<std::string>());
  }
  std::ranges::sort(placed);
  std::vector<std::string> names;
  for (auto& [place, name] : placed) names.push_back(std::move(name));
  return names;
}

// Inside a coroutine, "UI_added" reaches the listeners, and one of them may wait, while the load
// goes on with the next screen.
Value restore_screen(Table gf, std::string_view name) {
  core::call_apart(gf["addUI"].as<script::Function>(), name);
  const Value root = gf["getUI"](name);
  if (root) root["sendMsg"]("setData");
  return root;
}

// The loaded table is stored after the stage is emptied and before the first screen is added, so
// that a screen asking `QueryUIData` while it is built gets the loaded data.
void load(State state, Table all) {
  const Table gf = framework(state);
  if (const auto texts = all["__text"].try_as<Table>()) {
    for (auto [key, text] : texts->pairs()) gf["SetText"](key, text);
    all.set("__text", script::nil);
  }
  gf["Stage"]()["removeAllChildren"]();
  state.store(kSaveData, all);

  // The common screen is restored whether or not it was marked visible, and the loop passes over
  // it. It gets `setData` a second time below, once the other screens have been restored.
  const Value common = restore_screen(gf, kCommonScreen);
  for (const std::string& name : visible_screens_in_order(all)) {
    const script::Scope scope(state);
    if (name != kCommonScreen) restore_screen(gf, name);
  }
  if (common) common["sendMsg"]("setData");
}

}  // namespace

// The slot needs a table before any of these functions reads it.
void define_save_data_functions(State state) {
  renew_save_data(state);
  const script::Library gf = core::exports(state);
  gf.define("QueryUIData", query);
  gf.define("RemoveUIData", drop);
  gf.define("ClearUIData", renew_save_data);
  gf.define("save_ui", save);
  gf.define("load_ui", load);
}

}  // namespace gf::ui
