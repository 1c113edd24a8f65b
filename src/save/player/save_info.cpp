/*
 * Starts, reads, changes and deletes one record for each scenario id inside the platform
 * information. InitSaveInfo has to come before SetSaveInfo, which only changes a record that
 * exists. In the store layout a new record is first held in GF.saveInfo, and record_of looks there
 * when the scenario has none stored. settle_pending_save_info later moves or drops it.
 */
#include "save/player/save_info.h"

#include "core/framework.h"
#include "save/player/platform_info.h"

namespace gf::save {
namespace {

using core::framework;
using script::nil;
using script::State;
using script::Table;
using script::Value;

constexpr int kSavesPerScenario = 4;

constexpr std::pair<const char*, int> kStartValues[] = {
    {"金钱", 0},     {"红水晶", 0},   {"金绽", 0},     {"当前周目", 1},
    {"难度系数", 1}, {"游戏时间", 0}, {"江湖时间", 0}, {"存档时间", 0},
};

Table records(State state) {
  return platform_info(state).subtable(kSaveInfoKey);
}

// Reports it when there is neither.
Value given_or_current(Value scenario) {
  const Table gf = framework(scenario.state());
  const Value id = scenario ? scenario : gf["GetCurScript"]();
  if (!id) gf["errorLog"]("InitSaveInfo ERROR!");
  return id;
}

Value record_of(Value scenario, Layout layout) {
  const Value record = records(scenario.state())[scenario];
  return record || layout == Layout::Slots ? record : framework(scenario.state())["saveInfo"];
}

script::Results start_record(State state, Layout layout) {
  const Table gf = framework(state);
  const Value id = given_or_current(state.value(nil));
  if (!id) return state.results();
  // The old record has to go first. In the store layout record_of would otherwise keep finding it
  // before the pending one, and settling would drop the new record because the scenario already
  // had one. There the deletion also writes the file.
  if (records(state)[id]) gf["DeleteSaveInfo"](id);

  const Table record = state.table();
  for (const auto& [field, value] : kStartValues) record.set(field, value);
  // The record carries its own scenario id besides being filed under it.
  record.set("剧本", id);
  if (layout == Layout::Slots) {
    records(state).set(id, record);
  } else {
    gf.set("saveInfo", record);
    gf.set("cacheData", state.table());
  }
  // True means that a record was started; without a scenario there is no result at all.
  return state.results(true);
}

Value get_record(Value scenario, Layout layout) {
  const State state = scenario.state();
  // In the editor there is no record to read, and no error is logged for it.
  if (framework(state)["is_editor"]) return state.value(nil);
  const Value id = given_or_current(scenario);
  return id ? record_of(id, layout) : state.value(nil);
}

bool is_save_index(Value index) {
  // Anything that is not a number counts as 0 and so falls outside 1 to 4.
  const double number = index.try_as<double>().value_or(0);
  return number >= 1 && number <= kSavesPerScenario;
}

void set_field(Value id, Value index, Value field, Value value, Layout layout) {
  const State state = id.state();
  const Table gf = framework(state);
  // The index is only checked, and only in the slot layout. It does not choose a record, because a
  // scenario has one for all its saves.
  if (!id || !field || (layout == Layout::Slots && !is_save_index(index))) {
    gf["log"]("[GFSave]->Error,SetSaveInfo Error!");
    return;
  }
  constexpr const char* kNoRecord = "[GFSave]->Error,saveinfo is not init!";
  const Value record = record_of(id, layout);
  // In the slot layout an empty record counts as not started, whereas the store layout accepts it.
  if (record && (layout == Layout::Store || !record.as<Table>().empty())) {
    // A pending record joins the platform information at the next save.
    require_storable(layout, {state.value(kSaveInfoKey), id, field}, value);
    // Changes memory only. Even for a stored record in the store layout, the file is not written
    // here.
    record.set(field, value);
  } else if (layout == Layout::Slots) {
    gf["errorLog"](kNoRecord, id);
  } else {
    gf["errorLog"](kNoRecord, id, state.traceback());
  }
}

script::Results delete_record(Value scenario, Layout layout) {
  const State state = scenario.state();
  state.print("DeleteSaveInfo", scenario);
  const Value id = given_or_current(scenario);
  if (!id) return state.results();
  // Only the stored record goes. A pending one in GF.saveInfo stays, and GetSaveInfo can still
  // answer it.
  records(state).set(id, nil);
  if (layout == Layout::Store) framework(state)["SaveGlobalInfo"]();
  return state.results(false);
}

}  // namespace

bool settle_pending_save_info(Value scenario) {
  const Table gf = framework(scenario.state());
  const Table all = records(gf.state());
  const Value id = scenario ? scenario : gf["GetCurScript"]();
  const Value pending = gf["saveInfo"];
  // With a pending record and none stored for scenario 7, the record moves and the answer is true.
  // If 7 has one already, or no scenario is known, the answer is false.
  const bool moves = id && pending && !all[id];
  if (moves) all.set(id, pending);
  // Cleared in either case, so that a later call cannot give the same record to another scenario.
  gf.set("saveInfo", nil);
  return moves;
}

void define_save_info(const script::Library& gf, Layout layout) {
  gf.define("InitSaveInfo", [=](State state) { return start_record(state, layout); });
  gf.define("GetSaveInfo", [=](Value id) { return get_record(id, layout); });
  gf.define("SetSaveInfo", [=](Value id, Value index, Value field, Value value) {
    set_field(id, index, field, value, layout);
  });
  gf.define("DeleteSaveInfo", [=](Value id) { return delete_record(id, layout); });
}

}  // namespace gf::save
