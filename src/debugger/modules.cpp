// The host's side. Each function of `console` and `debugger` is itself the probe, a native
// function called from the game's line, so the debugger sees that line as where the probe
// happened, and the game's locals one level up.
#include "debugger/modules.h"

#include <string>
#include <utility>

#include "debugger/bridge.h"
#include "script/modules.h"

namespace gf::debugger {
namespace {

using script::State;
using script::Table;
using script::Values;

// Pairs of the key a script calls and the probe it raises. The two differ in places: "warn" raises
// "$console.warning" and "group" raises "$console.startGroup". The leading "$" also matters to
// Breakpoint::match, which refuses such names, so a probe breakpoint cannot stop on them.
constexpr std::pair<const char*, const char*> kConsoleProbes[] = {
    {"log", "$console.log"},
    {"debug", "$console.debug"},
    {"info", "$console.info"},
    {"warn", "$console.warning"},
    {"error", "$console.error"},
    {"trace", "$console.trace"},
    {"assert", "$console.assert"},
    {"group", "$console.startGroup"},
    {"group_collapsed", "$console.startGroupCollapsed"},
    {"group_end", "$console.endGroup"},
    {"clear", "$console.clear"}};

constexpr const char* kControls[] = {"idling", "start", "stop",  "restart",       "keepalive",
                                     "setopt", "repl",  "pause", "print_behavior"};

// Works for the constant array and for a vector of strings alike, since both hold pairs that
// unpack into a key and a probe name.
Table probes(State state, const char* prefix, auto&& names) {
  const script::Library library(state.table(), prefix);
  for (const auto& [key, probe] : names) {
    // The closure owns its name as a string. The list may be a local of the caller, as in
    // open_debugger, and is gone when the script calls the function.
    library.define(key, [name = std::string(probe)](State caller, Values arguments) {
      Bridge::of(caller).probe(caller, name, arguments);
    });
  }
  return library.table();
}

// Here the script supplies the probe's name itself, and it is passed on without a prefix.
Table open_bridge(State state) {
  const script::Library library(state.table(), "quon.bridge");
  library.define("start", [](State caller, std::string entry, Values arguments) {
    Bridge::of(caller).start(caller, entry, arguments);
  });
  library.define("probe", [](State caller, std::string name, Values arguments) {
    Bridge::of(caller).probe(caller, name, arguments);
  });
  return library.table();
}

Table open_console(State state) {
  return probes(state, "quon.console", kConsoleProbes);
}

// The probe's name is derived from the key, so "pause" raises "$debugger.pause".
Table open_debugger(State state) {
  std::vector<std::pair<const char*, std::string>> names;
  for (const char* control : kControls) {
    names.emplace_back(control, std::string("$debugger.") + control);
  }
  return probes(state, "quon.debugger", names);
}

}  // namespace

void add_modules(State state) {
  script::add_module(state, "quon/bridge", open_bridge);
  script::add_module(state, "quon/hostvm/console", open_console);
  script::add_module(state, "quon/hostvm/debugger", open_debugger);
}

}  // namespace gf::debugger
