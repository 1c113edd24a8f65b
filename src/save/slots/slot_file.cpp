#include "save/slots/slot_file.h"

#include "core/actions/timers.h"
#include "core/calls/calls.h"
#include "core/framework.h"
#include "core/programs/apart.h"
#include "core/scheduler/context.h"
#include "persist/persist.h"
#include "save/bindings.h"
#include "save/files.h"
#include "save/instance_caches.h"
#include "save/permanents.h"

namespace gf::save {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

// The list that a slot file holds.
// Files from before programs asleep in wait_time were saved end at Version, and those from before
// the depths in presentation twins were saved end at Sleepers.
enum class Element {
  Context = 1,
  Screens,
  Caches,
  LastingTable,
  ProjectData,
  QuitSave,
  Version,
  Sleepers,
  TwinDepths,
};

constexpr script::RegistryKey kPermanentKeys{"keys of the slot files' permanents"};

// The table whose records outlive a playthrough.
Value lasting_table_name(Table gf) {
  return gf["static_config"]["save_o_listp"];
}

bool is_end_of_playthrough(Table gf) {
  constexpr double kFirstEndMode = 1;
  constexpr double kLastEndMode = 4;
  const double mode = gf.state().to_number(gf["gameMode"]()).value_or(0.0);
  return mode >= kFirstEndMode && mode <= kLastEndMode;
}

// Only a weak table holds the running program, so the image would go without it, and say nothing.
void require_all_programs_waiting(Value context) {
  for (auto [coroutine, name] : context["name"].as<Table>().pairs()) {
    const std::string_view status = coroutine.as<script::Coroutine>().status();
    if (status == "running" || status == "normal") {
      script::fail("cannot save while the program '{}' runs: use PrepareSave", name.text());
    }
  }
}

// The depths of the threads that the image holds anyway: a depth must not drag a thread into it.
Table twin_depths_of_saved(Table context_table, Table sleepers) {
  const core::Context context(context_table);
  const Table sleeping = context_table.state().table();
  for (const Value sleeper : sleepers.elements()) {
    const script::Scope scope(sleepers.state());
    sleeping.raw_set(sleeper[1], true);
  }
  return core::twin_depths(context_table.state(), [&](Value thread) {
    return sleeping.raw(thread) || context.is_waiting(thread);
  });
}

Table gather(Table gf) {
  const Table saved = gf.state().table();
  const Value caches = gf["save_ofile"]();
  if (const Value name = lasting_table_name(gf)) {
    saved.set(Element::LastingTable, gf["save_ofile"](name));
  }
  saved.set(Element::QuitSave, gf["GetQuitSave"]());
  saved.set(Element::Version, gf["getGameVersion"]());
  if (is_end_of_playthrough(gf)) {
    gf["log"]("--== 周目结束");
    return saved;
  }
  require_all_programs_waiting(gf["srED"]);
  // A tick that an error left leaves removals beside the lists.
  if (const auto context = gf["srED"].try_as<Table>()) core::Context(*context).settle();
  check_instance_caches(caches);
  saved.set(Element::Context, gf["srED"]);
  const Table sleepers = core::sleeping_programs(gf["srED"]);
  saved.set(Element::Sleepers, sleepers);
  saved.set(Element::TwinDepths, twin_depths_of_saved(gf["srED"].as<Table>(), sleepers));
  saved.set(Element::Caches, caches);
  saved.set(Element::ProjectData, gf["projdata"]);
  return saved;
}

void write_file(State state, Value name, std::optional<Table> given) {
  const Table gf = framework(state);
  const Table prepared = given ? *given : prepare_slot_file(state);
  if (gf["isServer"]()) {
    gf["req_save"](prepared["image"]);
  } else {
    gf["WriteFile"](gf["GetSavePath"](name), gf["zip"](prepared["image"]));
    save_marks(state).set(name, gf["mainThreadEventList"].length());
  }
  gf["SaveGlobalInfo"]();
  state.print("save spend time:", processor_seconds(state) - prepared["started"].as<double>());
}

// A list of {coroutine, number}.
void check_coroutine_list(Table list, std::string_view what) {
  for (const Value entry : list.elements()) {
    const script::Scope scope(list.state());
    if (!entry.is_table() || !entry[1].is_coroutine() || !entry[2].is_number()) {
      script::fail("the image's list of {} is damaged", what);
    }
  }
}

Table decode(Value bytes) {
  const auto saved =
      persist::read_image(unzipped(bytes), slot_permanents(bytes.state()), persist::Content::Code)
          .as<Table>();
  if (!saved[Element::QuitSave]) script::fail("the image is no slot file");
  if (const Value caches = saved[Element::Caches]) check_instance_caches(caches);
  if (const Value sleepers = saved[Element::Sleepers]) {
    check_coroutine_list(sleepers.as<Table>(), "sleeping programs");
  }
  if (const Value depths = saved[Element::TwinDepths]) {
    check_coroutine_list(depths.as<Table>(), "depths in presentation twins");
  }
  return saved;
}

void install(Table gf, Value saved) {
  if (const Value caches = saved[Element::Caches]) gf["load_ofile"](caches);
  if (const Value data = saved[Element::ProjectData]) gf.set("projdata", data);
  if (const Value context = saved[Element::Context]) {
    gf["srvEventData"](context);
    // Listeners that waited apart from the code that triggered their events are the game's still.
    core::Context(context.as<Table>()).adopt_waiting_coroutines();
  }
  gf["SetQuitSave"](saved[Element::QuitSave]);
  gf["load_ofile_single"](lasting_table_name(gf), saved[Element::LastingTable]);
  gf.set("MISC", misc_record(gf.state()));
  if (const Value screens = saved[Element::Screens]) gf["load_ui"](screens);
  gf["call"]("upgrade", saved[Element::Version]);
  // Last, as the sleepers would wake in whatever context is installed by then.
  if (const Value sleepers = saved[Element::Sleepers]) {
    const core::Context installed(gf["srED"].as<Table>());
    for (const Value sleeper : sleepers.as<Table>().elements()) {
      const script::Scope scope(gf.state());
      core::sleep_again(sleeper[1], sleeper[2].as<double>());
      if (sleeper[core::kAdoptedSleeper]) installed.adopt(sleeper[1]);
    }
  }
  if (const Value depths = saved[Element::TwinDepths]) {
    for (const Value depth : depths.as<Table>().elements()) {
      const script::Scope scope(gf.state());
      core::restore_twin_depth(depth[1], depth[2].as<script::Integer>());
    }
  }
}

// What a load replaces, for putting it back when the load fails partway.
Table running_game(Table gf) {
  const State state = gf.state();
  const Table running = state.table();
  running.set("caches", state.list(gf["newinst_cache"], gf["extinst"]));
  running.set("projdata", gf["projdata"]);
  running.set("context", gf["srED"]);
  running.set("MISC", gf["MISC"]);
  // A save of the end of a playthrough changes this table in the running caches.
  if (const Value name = lasting_table_name(gf)) {
    running.set("lasting", state.list(name, gf["newinst_cache"][name], gf["extinst"][name]));
  }
  return running;
}

void put_back(Table gf, Table running) {
  const Value caches = running["caches"];
  if (const Value lasting = running["lasting"]) {
    caches[1].as<Table>().raw_set(lasting[1], lasting[2]);
    caches[2].as<Table>().raw_set(lasting[1], lasting[3]);
  }
  if (caches[1].is_table() && caches[2].is_table()) install_instance_caches(caches);
  gf.set("projdata", running["projdata"]);
  if (const Value context = running["context"]) gf["srvEventData"](context);
  gf.set("MISC", running["MISC"]);
}

// The programs of a context that a load has replaced go with it, those asleep in wait_time too:
// one that woke would go on in the loaded game, beside its own copy from the save.
void drop_sleepers(Value replaced) {
  if (!replaced.is_table()) return;
  for (const Value sleeper : core::sleeping_programs(replaced).elements()) {
    const script::Scope scope(replaced.state());
    core::cancel_timers(sleeper[1]);
  }
}

// Either the whole save is installed, or the game is left as it was.
bool load_bytes(State state, Value bytes, Value path) {
  const Table gf = framework(state);
  const std::string where = path.is_string() ? std::string(path.text()) : "the save";
  const Decoded saved = try_decoding(state, [&] { return decode(bytes); });
  if (!saved.table) {
    gf["log"](fmt::format("{} does not load: {}", where, saved.failure));
    return false;
  }
  const Table running = running_game(gf);
  try {
    state.protect([&] { install(gf, saved.table); });
  } catch (const script::Error& error) {
    put_back(gf, running);
    gf["errorLog"](fmt::format("Error! {} does not load, and the game is left as it was: {}", where,
                               script::without_traceback(error.what())));
    return false;
  }
  if (saved.table[Element::Context]) drop_sleepers(running["context"]);
  return true;
}

bool load_file(State state, Value name) {
  const Table gf = framework(state);
  gf["SetQuitSave"]();
  const Value path = gf["GetSavePath"](name);
  const Value bytes = gf["LoadFile"](path);
  if (!bytes) report_missing_save(state, name.text());
  if (!bytes || !gf["LoadBuff"](bytes, path)) return false;

  gf["InitSaveInfo"]();
  gf["ClearEventQueue"]();
  const Value index = gf["GetCurSaveIdx"]();
  // Inside a program, a listener of these may wait; the load goes on all the same.
  core::trigger_apart(state, "loaded", index);
  core::trigger_apart(state, "saved",
                      index);  // the program that asked for this save may wait for it
  core::trigger_apart(state, "所有动画播放结束");
  core::trigger_apart(state, "界面_关闭月度演化");
  return true;
}

}  // namespace

Table prepare_slot_file(State state) {
  const Table gf = framework(state);
  const Table prepared = state.table();
  const script::Scope scope(state);
  prepared.set("started", processor_seconds(state));
  if (!state.stored(kPermanentKeys)) {
    state.store(kPermanentKeys, keys_by_object(slot_permanents(state)));
  }
  prepared.set("image", persist::write_image(gather(gf), state.stored(kPermanentKeys).as<Table>(),
                                             persist::Content::Code));
  gf["GetSaveGlobalInfo"]();  // it is written with every slot file
  return prepared;
}

Table save_marks(State state) {
  const Table gf = framework(state);
  return gf["EventSaveName"].as<Table>().subtable(gf["cur_script_id"]);
}

Value misc_record(State state) {
  const Value record = framework(state)["QueryIndex"]("o_misc", 1);
  if (!record) script::fail("the older save layout needs a first record in o_misc");
  return record;
}

void define_slot_files(const script::Library& gf) {
  gf.define("WriteSaveFile", write_file);
  gf.define("LoadSaveFile", load_file);
  gf.define("LoadBuff", load_bytes);
  gf.define("SetQuitSave", [](State state) { state.collect_garbage(); });
  gf.define("GetQuitSave", [] { return true; });
}

}  // namespace gf::save
