// The frame hook that runs the game's programs. An error may leave it at any step, and must leave
// nothing behind that would raise it again in every later frame.
#include "core/framework.h"
#include "core/programs/logic_context.h"
#include "core/programs/programs.h"
#include "core/scheduler/event_record.h"
#include "core/scheduler/tick.h"
#include "script/finally.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

void dispatch_hand_off(Table gf, Table event) {
  const std::string operation = fmt::format("MSG_{}", event[1].text());
  if (gf["api"][operation]) gf["call"](operation, elements_from(event, 2));
}

// What is handed off meanwhile is discarded. After an error the rest waits for the next frame.
void dispatch_hand_offs(Table gf) {
  const State state = gf.state();
  const auto events = gf["MSG_QUEUE"].as<Table>();
  if (events.size() == 0) return;

  gf.set("MSG_QUEUE", state.table());  // an operation may run frames, which must not find it again
  script::run_with_cleanup(
      state,
      [&] {
        while (events.size() > 0) {
          const script::Scope scope(state);
          const Value event = events[1];
          events.remove(1);
          dispatch_hand_off(gf, event.as<Table>());
        }
      },
      [&] { gf.set("MSG_QUEUE", events); });
}

void autosave_when_due(Table gf) {
  if (!gf["needSave"] || !gf["IsEventQueueEmpty"]()) return;
  script::run_with_cleanup(
      gf.state(), [&] { gf["call"]("杂项_存档"); }, [&] { gf.set("needSave", false); });
}

void run_programs(Table gf) {
  const State state = gf.state();
  for (const std::string_view name : kPerFrameEvents) gf["trig_event"](name);

  // A program may load a save. The old context's programs must not go on into the new one, where
  // they would run beside their restored selves.
  const Context context = logic_context(state);
  tick(context, [&] { return logic_context(state).table() != context.table(); });
}

void print_server_trace(Table gf, const char* line) {
  const State state = gf.state();
  if (gf["isKorvath"] && state.globals()["SERVER_EVENT_SYNC"] && gf["isServer"]())
    state.print(line);
}

void run_logic_tick(State state) {
  const Table gf = framework(state);
  if (gf["isKorvath"]) dispatch_hand_offs(gf);
  print_server_trace(gf, "--== update start");
  if (gf["isKorvath"]) autosave_when_due(gf);
  if (const Value hook = gf["NotifyNetEventClear"]) hook();

  gf.set("isP", true);
  script::run_with_cleanup(
      state, [&] { run_programs(gf); }, [&] { gf.set("isP", false); });
  print_server_trace(gf, "--== update end");
}

}  // namespace

void add_logic_tick(State state) {
  add_frame_hook(state, "update.logic", run_logic_tick);
}

}  // namespace gf::core
