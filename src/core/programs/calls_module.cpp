/*
 * Assembles the call, event and program functions of GF from their separate parts. The scheduler
 * module is loaded first, and a logic context is installed before the parts that follow are
 * defined. Games can later swap that context through GF, for one around their own table or for a
 * fresh one.
 */
#include "core/calls/calls.h"
#include "core/framework.h"
#include "core/programs/logic_context.h"
#include "core/programs/programs.h"

namespace gf::core {

void open_calls(script::State state) {
  state.require("gevent");
  const script::Library gf = exports(state);
  define_lazy_references(gf);
  define_call_registry(gf);

  install_logic_context(Context::create(state));
  gf.define("srvEventData", [](script::Table table) { install_logic_context(Context(table)); });
  gf.define("Clean_srED", [](script::State in) { install_logic_context(Context::create(in)); });
  gf.define("get_event_def_data", event_definition);
  define_cases(gf);
  define_waits(gf);
  define_case_queries(gf);
  define_programs(gf);
  define_events(gf);
  define_queue_queries(gf);
  define_remote_events(gf);
  add_logic_tick(state);

  // Games call these, and the framework has nothing to do for them.
  for (const char* name : {"set_readonly", "get_readonly", "reset_net_event_count"}) {
    gf.define(name, [] {});
  }
  gf.define("getFuncTips", [](script::State in, script::Value descriptor) {
    const script::Table root = framework(in);
    // A descriptor whose first element is not in GF.api gets the empty text.
    return root["api"][descriptor[1]] ? root["GetFuncTips"](descriptor[1]) : in.value("");
  });
}

}  // namespace gf::core
