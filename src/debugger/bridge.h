// The two VMs of the debugger. The host VM, the game's, starts the bridge, which makes the debug
// VM and runs the debugger's entry script in it; the entry script makes the debugger, which then
// lives as long as the host's script state, so a restart of the game ends it.
#pragma once

#include <memory>
#include <string>

#include "debugger/debugger.h"
#include "script/script.h"
#include "script/vm.h"

namespace gf::debugger {

class Bridge {
 public:
  // The bridge of the host VM; one that was never started has no debugger.
  static Bridge& of(script::State host) { return host.instance<Bridge>(); }

  void start(script::State host, const std::string& entry, script::Values arguments);
  void probe(script::State host, const std::string& name, script::Values arguments);

  Debugger* debugger() { return debugger_.get(); }

  // For the debug VM's side.
  script::State working_host() const { return script::State(working_host_); }
  void make_debugger(DebuggerConfig config);
  script::Values start_arguments(script::State host) const;

 private:
  class Working;

  std::unique_ptr<script::Vm> debug_vm_;
  std::unique_ptr<Debugger> debugger_;
  script::Ref start_arguments_;
  lua_State* working_host_ = nullptr;  // the host thread that the debug VM works for now
};

// What the debug VM knows of the bridge that made it.
struct BridgeLink {
  Bridge* bridge;
};

}  // namespace gf::debugger
