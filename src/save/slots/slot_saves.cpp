// The older layout's Save and Load: which slot is written or tried, and in what order.
#include "core/framework.h"
#include "save/bindings.h"
#include "save/files.h"
#include "save/slots/autosave.h"
#include "save/slots/slot_file.h"
#include "save/slots/slot_list.h"

namespace gf::save {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

// Set by NewSave, Load and SetCurSaveIdx; Save falls back on it when it is given no index.
constexpr script::RegistryKey kCurrentIndex{"current save index"};

Table extra_entry_fields(State state) {
  const Table fields = state.table();
  if (const Value extra = take_extra_entry_data(state)) {
    for (auto [key, value] : extra.as<Table>().pairs()) {
      // These two decide which file an entry stands for and whether it counts as finished, so
      // extra data may not set them.
      if (key != "name" && key != "verified") fields.raw_set(key, value);
    }
  }
  // The bytes are dropped: this only makes a field that cannot be written fail now, not after an
  // old slot file has been removed.
  slot_list_image(fields);
  return fields;
}

void write_new_save(Table gf, Value index) {
  // What cannot be saved shows here, before any file is touched.
  const Table extra = extra_entry_fields(gf.state());
  const Table prepared = prepare_slot_file(gf.state());

  // The same table goes through GetSaveName, which puts the new entry first, so list[1] below is
  // this save's entry.
  const auto list = gf["GetSlotList"](index).as<Table>();
  drop_unfinished_entries(list);
  const Value name = gf["GetSaveName"](index, list);
  for (auto [key, value] : extra.pairs()) list[1].set(key, value);
  gf.set("verify_save", false);
  list.set("main_save", name);
  gf["WriteSaveFile"](name, prepared);
  // GetSaveName has already written the list with the bare entry. The extra fields and the new
  // main_save reach the disk only here, after WriteSaveFile has returned.
  gf["WriteSaveInfo"](index, list);
  gf["Save"](index, true);
}

// Reads the list afresh, and leaves it alone when the newest entry has no file.
void verify_newest_save(Table gf, Value index) {
  const Value list = gf["GetSlotList"](index);
  const Value newest = list[1];
  if (!newest || !has_file(newest)) return;
  newest.set("verified", true);
  list.set("main_save", newest["name"]);
  gf["WriteSaveInfo"](index, list);
}

void save(State state, Value given_index, bool verified) {
  if (misc_record(state)["nosave"]) return;
  const Value index = given_index ? given_index : state.stored(kCurrentIndex);
  (verified ? verify_newest_save : write_new_save)(framework(state), index);
}

// Without a table of requirements every entry passes. With { verified = true }, an entry passes
// only if its own verified is true; a field it lacks counts as different.
bool qualifies(Value entry, Value required) {
  if (!required.is_table()) return true;
  for (auto [key, value] : required.as<Table>().pairs()) {
    if (entry[key] != value) return false;
  }
  return true;
}

void select_index(State state, Value scenario, Value index) {
  framework(state).set("cur_script_id", scenario);
  state.store(kCurrentIndex, index);
}

script::Results load(State state, Value scenario, Value index, Value required) {
  const Table gf = framework(state);
  // Comes before any file is tried, because LoadSaveFile passes the current index to its events.
  // The selection stays even when nothing loads.
  select_index(state, scenario, index);
  const Value list = gf["GetSlotList"](index);
  if (!list[1]) report_missing_save(state, index.text());

  for (const Value entry : list.elements()) {
    if (!qualifies(entry, required)) continue;
    // A save that never finished leaves an entry without a file: passing it over is no error.
    if (!entry["verified"] && !has_file(entry)) continue;
    // A file that does not load is passed over for the next entry, which is an older save.
    if (!gf["LoadSaveFile"](entry["name"])) continue;
    gf.set("MISC", misc_record(state));
    gf["LoadEventFile"](entry["name"]);
    return state.then("save.loaded").call(gf["call"], "系统_还原界面");
  }
  return state.results(false);
}

}  // namespace

void define_slot_saves(const script::Library& gf) {
  gf.define("Save", save);
  gf.define("Load", load);
  core::internals(gf.table().state(), "save").define("loaded", [] { return true; });
  gf.define("NewSave", select_index);
  gf.define("GetCurSaveIdx", [](State state) { return state.stored(kCurrentIndex); });
  gf.define("SetCurSaveIdx",
            [](State state, Value index) { state.store(kCurrentIndex, state.to_number(index)); });
}

}  // namespace gf::save
