// What the entry script of the debug VM works with:
//
//   local Debugger = require "quon/debugvm/core/debugger"
//   local entry, options = table.unpack(Debugger.get_host_args())
//   local debugger = Debugger.new { iostream = { host = ..., port = ... },
//                                   session = { id = ..., args = { ... } }, pause_on_start = ... }
//   debugger:start()
//   debugger:attach()
#include "debugger/debug_vm_modules.h"

#include <fmt/format.h>

#include "debugger/bridge.h"
#include "debugger/debug_texts.h"
#include "debugger/expansion.h"
#include "script/modules.h"

namespace gf::debugger {
namespace {

using script::State;
using script::Table;
using script::Value;

// The functions handed to the debug VM capture nothing, so each call finds its bridge again
// through the state it runs in.
Bridge& bridge_of(State debug) {
  return *debug.instance<BridgeLink>().bridge;
}

// Integers are tested before numbers in general, so that a large id does not pass through a double
// and lose digits. A value that is neither text nor a number, such as nil or a boolean, becomes
// empty text.
std::string text_of(Value value) {
  if (value.is_string()) return std::string(value.as<std::string_view>());
  if (value.is_integer()) return fmt::format("{}", value.as<script::Integer>());
  if (value.is_number()) return fmt::format("{}", value.as<double>());
  return "";
}

// A missing section, or one that is not a table, reads as a new empty table, so callers can look
// up fields without a check: a config without "session" gives an empty id and no arguments.
Table field_table(Table table, const char* key) {
  const Value found = table.raw(key);
  return found.is_table() ? found.as<Table>() : table.state().table();
}

DebuggerConfig config_of(Table config) {
  DebuggerConfig made;
  const Table stream = field_table(config, "iostream");
  if (const auto host = stream.raw("host").try_as<std::string>()) made.iostream.host = *host;
  // The port has no fallback, unlike the host, which keeps its default. 65535 passes while 0 and
  // 65536 fail, so the cast to 16 bits below cannot change the number.
  const auto port = stream.raw("port").try_as<script::Integer>();
  if (!port || *port <= 0 || *port > 0xffff) script::fail("the front end's port is not valid");
  made.iostream.port = static_cast<std::uint16_t>(*port);
  const Table session = field_table(config, "session");
  made.session.id = text_of(session.raw("id"));
  for (auto [key, value] : field_table(session, "args").pairs()) {
    made.session.args.emplace_back(text_of(key), text_of(value));
  }
  made.pause_on_start = static_cast<bool>(config.raw("pause_on_start"));
  return made;
}

Table open_debugger(State debug) {
  const script::Library library(debug.table(), "quon.debugger");
  library.define("get_host_args", [](State state) {
    Bridge& bridge = bridge_of(state);
    const State host = bridge.working_host();
    const script::Scope scope(host);
    const script::Values arguments = bridge.start_arguments(host);
    // The arguments have no names, so they are visited with an empty one and only their order
    // counts; the entry script unpacks the resulting array.
    return expand_to_array(state, [&](const script::NamedValueVisitor& visit) {
      for (const Value argument : arguments) visit("", argument);
    });
  });
  library.define("new", [](State state, Table config) {
    Bridge& bridge = bridge_of(state);
    // The config is read in full first, so a bad port raises an error before the bridge is asked
    // for a debugger. The table returned to the script holds only functions: each looks up the
    // debugger and the working host when it is called, and ignores the table that
    // `debugger:start()` passes.
    bridge.make_debugger(config_of(config));
    const Table methods = state.table();
    methods.raw_set("start", state.function("start", [](State caller) {
      Bridge& owner = bridge_of(caller);
      owner.debugger()->start(owner.working_host());
    }));
    methods.raw_set("attach", state.function("attach", [](State caller) {
      Bridge& owner = bridge_of(caller);
      owner.debugger()->attach(owner.working_host());
    }));
    methods.raw_set("mask", state.function("mask", [](State caller) {
      return bridge_of(caller).debugger()->mask();
    }));
    return methods;
  });
  return library.table();
}

}  // namespace

void add_debug_vm_modules(State debug) {
  script::add_module(debug, "quon/debugvm/core/debugger", open_debugger);
  add_rdaux_module(debug);
}

}  // namespace gf::debugger
