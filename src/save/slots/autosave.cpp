// A program cannot be saved while it runs, so it asks for a save at the start of the next frame.
#include "save/slots/autosave.h"

#include "core/framework.h"
#include "save/bindings.h"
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

void take_prepared_save(Table gf) {
  const bool is_allowed = gf["GetCanSave"]() && !gf["call"]("动画是否正在播放");
  if (is_allowed) {
    gf["log"]("save start");
    gf["Save"]();
  }
  gf["trig_event"]("saved");
  if (is_allowed) gf["log"]("save over");
}

// Each request is cleared first: one that failed again and again would stop every frame here.
void run_hook(State state) {
  const Table gf = framework(state);
  if (std::exchange(state.instance<Request>().is_pending, false)) {
    take_prepared_save(gf);
  } else if (gf["verify_save"].is_true()) {
    gf.set("verify_save", nil);
    gf["Save"](nil, true);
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
