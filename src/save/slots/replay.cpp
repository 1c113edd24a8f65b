// After a load, takes the game again through the events that it logged since that save, up to the
// last request for a save before a battle. It runs frames of its own to have each one dealt with.
#include "core/framework.h"
#include "core/programs/apart.h"
#include "save/bindings.h"
#include "save/files.h"
#include "save/slots/slot_file.h"
#include "script/finally.h"

namespace gf::save {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

constexpr std::string_view kCutMarker = "系统_计数式战斗前存档请求";
constexpr const char* kAnimationWait = "update_等待所有动画结束";

constexpr Integer kTriggerFrameTime = 1;
constexpr Integer kFirstWaitTime = 30;
constexpr Integer kWaitTimeStep = 300;
// Fifty minutes of game time. Events that a queue lock holds back would keep the wait going
// forever.
constexpr int kMaxFramesPerEvent = 10'000;

// Removes the last marker from `first` on and all after it; with no marker, all from `first` on.
void cut(Table log, Integer first) {
  Integer position = log.size();
  for (bool was_marker = false; position >= first && !was_marker; --position) {
    const script::Scope scope(log.state());
    was_marker = log[position][1] == kCutMarker;
    log.raw_set(position, script::nil);
  }
}

void trigger(Table gf, Integer position, Table entry) {
  const Integer size = entry.last_index();
  const script::Values logged = entry.unpack(1, size);
  gf.state().print("load event:", position, logged);

  const Table event = gf.state().table();
  for (int i = 0; i < logged.size(); ++i) {
    const script::Scope scope(gf.state());
    const Value record = logged[i].is_number() ? gf["QueryName"](logged[i]) : logged[i];
    event.set(i + 1, record ? record : logged[i]);
  }
  core::trigger_apart(gf.state(), event.unpack(1, size));  // a listener of it may wait
}

void wait_until_settled(Table gf, Integer position, Integer& time) {
  for (int frames = 0;; ++frames) {
    const script::Scope scope(gf.state());
    if (gf["srED"]["event"].length() == 0 && !gf["FindAction"](kAnimationWait)) return;
    if (frames == kMaxFramesPerEvent) {
      gf["errorLog"](fmt::format("the replay gives up waiting for event {} after {} frames",
                                 position, frames));
      return;
    }
    gf["main"](time);
    time += kWaitTimeStep;
    if (gf["srED"]["mono_wait"].length() > 0) return;
  }
}

void replay(Table gf, Value save_name) {
  const Table marks = save_marks(gf.state());
  if (!marks[save_name]) marks.set(save_name, 0);
  const Integer first = marks[save_name].as<int>() + Integer{1};
  const auto log = gf["mainThreadEventList"].as<Table>();
  gf.state().print("LoadEventFile is doing", log.size());
  gf["log"]("LoadEventFile is doing", log.size());
  gf["SetCanSave"](false);

  cut(log, first);
  Integer time = kFirstWaitTime;
  // The game may log the replayed events again; those entries are not part of this replay.
  for (Integer position = first, last = log.size(); position <= last; ++position) {
    const script::Scope scope(gf.state());
    const auto entry = log[position].as<Table>();
    if (entry[1] == kCutMarker) continue;
    trigger(gf, position, entry);
    gf["main"](kTriggerFrameTime);
    wait_until_settled(gf, position, time);
  }
}

void replay_without_saving(State state, Value save_name) {
  const Table gf = core::framework(state);
  const double started = processor_seconds(state);
  gf.set("needLoadEventFile", false);
  script::run_with_cleanup(
      state, [&] { replay(gf, save_name); },
      [&] {
        gf.set("needLoadEventFile", true);
        gf["SetCanSave"](true);
      });
  state.print("事件读档耗时：", processor_seconds(state) - started);
}

}  // namespace

void define_replay(const script::Library& gf) {
  gf.define("LoadEventFile", replay_without_saving);
}

}  // namespace gf::save
