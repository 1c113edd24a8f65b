/*
 * Offers the profiler to scripts as a table of functions, and keeps at most one hook running.
 * Starting puts a counter or a printer into a variant, whose lifetime is that of the hook;
 * stopping empties it and, after counting, writes the report. Scripts can also feed calls and
 * returns in by hand, which reach the same rows.
 */
#include "profile/call_profiler.h"

#include <variant>

#include "engine/engine.h"
#include "profile/call_hooks.h"
#include "profile/call_rows.h"
#include "profile/operation_names.h"
#include "profile/output.h"

namespace gf::profile {
namespace {

using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kProfiler{"the call profiler"};

using Running = std::variant<std::monostate, CallCounter, CallPrinter>;

// What a hook calls (the game's print, a finaliser) could otherwise end that hook under its feet.
Running& running(State state) {
  if (script::is_inside_hook(state))
    script::fail("the call profiler cannot be switched from a hook");
  return state.instance<Running>();
}

double processor_seconds(State state) {
  return engine::Engine::of(state).clock().processor_seconds();
}

void start(State state, Table profiler, Value mode) {
  profiler.set("m_startTime", processor_seconds(state));
  if (mode == "trace") {
    running(state).emplace<CallPrinter>(state);
  } else {
    // Emplacing destroys the hook that ran before, if any, ahead of building the new one.
    running(state).emplace<CallCounter>(profiler);
  }
}

void stop(State state, Table profiler, Value mode) {
  const double now = processor_seconds(state);
  // The hook has to go before the report is made: that calls a function of the profiler's table,
  // which would otherwise be counted itself and could add rows during the loop over them.
  running(state).emplace<std::monostate>();
  if (mode == "trace") return;

  profiler.set("m_stopTime", now);
  const std::string report = call_report(profiler);
  try_output(state, [&] { write_output(work_path(state, "profile.csv"), report); });
}

void count_call(State state, Table profiler, Table funcinfo) {
  const Table row = row_of(profiler, funcinfo);
  // The clock is read after the row is found, and in count_return() before it, so that the lookup
  // falls outside the measured time.
  note_call(row, processor_seconds(state));
}

void count_return(State state, Table profiler, Table funcinfo) {
  const double now = processor_seconds(state);
  note_return(row_of(profiler, funcinfo), now);
}

// The two handlers are the same hooks in the form that debug.sethook takes.
Table hooked_function(State state) {
  // Level 0 is getinfo itself, 1 the handler that calls it, and 2 the function that set off the
  // hook. A helper script function put in between would shift these levels.
  return state.globals()["debug"]["getinfo"](2, "nS").as<Table>();
}

void profile_handler(State state, Value event) {
  // A hook is handed only its event, so the profiler comes from the registry, where
  // open_call_profiler() stored it.
  const auto profiler = state.stored(kProfiler).as<Table>();
  if (event == "call") count_call(state, profiler, hooked_function(state));
  if (event == "return") count_return(state, profiler, hooked_function(state));
}

void trace_handler(State state, Value event) {
  if (event == "call") CallPrinter::print_call(hooked_function(state));
}

}  // namespace

Table open_call_profiler(State state) {
  const Table profiler = state.table();
  state.store(kProfiler, profiler);
  profiler.set("m_reports", state.table());
  profiler.set("m_reportsByTitle", state.table());
  profiler.set("m_startTime", 0);
  profiler.set("m_stopTime", 0);
  publish_script_folders(state);

  const script::Library methods(profiler, "gfprofile");
  methods.define("onStart", start);
  methods.define("onStop", stop);
  methods.define("onFuncTitle", [](Table, Table funcinfo) { return title_of(funcinfo); });
  methods.define("onFuncReport", row_of);
  methods.define("onProfilieCall", count_call);
  methods.define("onProfilieReturn", count_return);
  methods.define("onFuncRealName", [](Table, Table title) { return real_name(title); });
  methods.define("onProfileHandler", profile_handler);
  methods.define("onTraceHandler", trace_handler);
  return profiler;
}

}  // namespace gf::profile
