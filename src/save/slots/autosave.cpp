// A program cannot be saved while it runs, so it asks for a save at the start of the next frame.
#include "save/slots/autosave.h"

#include "core/framework.h"
#include "core/programs/apart.h"
#include "save/bindings.h"
#include "save/files.h"
#include "save/slots/slot_file.h"

namespace gf::save {
namespace {

using core::framework;
using script::nil;
using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kExtraData{"extra data of the next save's entry"};

struct Request {
  bool is_pending = false;
};

void prepare(State state, Value extra) {
  state.store(kExtraData, extra);
  state.instance<Request>().is_pending = true;
}

// Where the saves of the current index go, for a message; nothing when even that fails.
std::string save_folder(Table gf) {
  const State state = gf.state();
  const Table found = state.table();
  try {
    state.protect([&] { found.set(1, gf["GetSavePath"]("")); });
  } catch (const script::Error&) {
    return "";
  }
  return found[1].is_string() ? std::string(found[1].text()) : "";
}

// The reason why the save failed, or nothing when it was taken.
std::optional<std::string> try_saving(Table gf, bool verified = false) {
  try {
    gf.state().protect([&] { gf["Save"](script::nil, verified); });
    return std::nullopt;
  } catch (const script::Error& error) {
    return script::without_traceback(error.what());
  }
}

// A program may be waiting for `saved`, and so it comes whatever became of the save. After a failed
// one it carries false and the reason. The frames that a replay runs run inside the program that
// loads, where a listener of it may wait.
void take_prepared_save(Table gf) {
  const State state = gf.state();
  const bool is_allowed = gf["GetCanSave"]() && !gf["call"]("动画是否正在播放");
  if (!is_allowed) {
    core::trigger_apart(state, "saved");
    return;
  }
  gf["log"]("save start");
  if (const auto failure = try_saving(gf)) {
    gf["errorLog"](fmt::format("Error! A save to {} failed, and the earlier ones are kept: {}",
                               save_folder(gf), *failure));
    core::trigger_apart(state, "saved", false, *failure);
    return;
  }
  core::trigger_apart(state, "saved");
  gf["log"]("save over");
}

// Each request is cleared first: one that failed again and again would stop every frame here.
void run_hook(State state) {
  const Table gf = framework(state);
  if (std::exchange(state.instance<Request>().is_pending, false)) {
    take_prepared_save(gf);
  } else if (gf["verify_save"].is_true()) {
    gf.set("verify_save", nil);
    if (const auto failure = try_saving(gf, true)) {
      gf["errorLog"](fmt::format("Error! Marking the newest save in {} as verified failed: {}",
                                 save_folder(gf), *failure));
    }
  }
}

}  // namespace

Value take_extra_entry_data(State state) {
  const Value extra = state.stored(kExtraData);
  state.store(kExtraData, nil);
  return extra.is_table() ? extra : state.value(nil);
}

void define_autosave(const script::Library& gf) {
  gf.define("PrepareSave", prepare);
  gf.define("SetCanSave",
            [](State state, Value flag) { misc_record(state).set("can_save", flag); });
  gf.define("GetCanSave", [](State state) { return misc_record(state)["can_save"]; });
  core::add_frame_hook(gf.table().state(), "save.autosave", run_hook);
}

}  // namespace gf::save
