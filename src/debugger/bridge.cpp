/*
 * Runs the debugger in a VM of its own and passes the host's probes on to it. The start makes that
 * VM and runs the entry script, which is expected to call back into make_debugger; probes do
 * nothing until a debugger exists. During each call from the host, Working records which host
 * thread is being served.
 */
#include "debugger/bridge.h"

#include "debugger/debug_vm_modules.h"
#include "engine/engine.h"
#include "script/modules.h"

namespace gf::debugger {

// While the debug VM works for one thread of the host.
class Bridge::Working {
 public:
  // The previous thread is kept and put back by the destructor, also on an exception, so a nested
  // call returns to the outer call's thread.
  Working(Bridge& bridge, script::State host)
      : bridge_(bridge), previous_(std::exchange(bridge.working_host_, host.thread())) {}
  Working(const Working&) = delete;
  Working& operator=(const Working&) = delete;
  ~Working() { bridge_.working_host_ = previous_; }

 private:
  Bridge& bridge_;
  lua_State* previous_;
};

void Bridge::start(script::State host, const std::string& entry, script::Values arguments) {
  if (debug_vm_) script::fail("the debugger has been started already");
  const Working working(*this, host);
  {
    const script::Scope scope(host);
    // Stored before the entry script runs, so that the script can already ask for them. The entry
    // name is the first value of the list.
    start_arguments_ = script::Ref(host.list(entry, arguments));
  }
  // Assigned before the run because make_debugger, called from within it, needs `debug_vm_`.
  debug_vm_ = std::make_unique<script::Vm>();
  const std::filesystem::path& framework = engine::Engine::of(host).folders().framework;
  try {
    debug_vm_->run([&](script::State debug) {
      script::set_module_search(debug, {framework.parent_path(), {}},
                                {framework.parent_path(), {framework.filename() / "script"}});
      // The link and the modules must be in place before the entry script is loaded, as it reaches
      // this bridge through them.
      debug.emplace_instance<BridgeLink>(BridgeLink{this});
      add_debug_vm_modules(debug);
      debug.require(entry);
    });
  } catch (const script::Error&) {
    // A start that failed (a bad port, say) leaves the bridge as it was, so that the next can work.
    debugger_.reset();  // before the VM that it works in
    debug_vm_.reset();
    start_arguments_ = script::Ref();
    throw;
  }
}

void Bridge::probe(script::State host, const std::string& name, script::Values arguments) {
  if (!debugger_) return;
  const Working working(*this, host);
  debugger_->probe(host, name, arguments);
}

void Bridge::make_debugger(DebuggerConfig config) {
  if (debugger_) script::fail("the debug VM has made its debugger already");
  debugger_ = std::make_unique<Debugger>(*debug_vm_, std::move(config));
}

script::Values Bridge::start_arguments(script::State host) const {
  const script::Value list = start_arguments_.get(host);
  // Gives back the entry name followed by the arguments, as values of the host VM, not of the
  // debug VM.
  return list.as<script::Table>().unpack(1, list.as<script::Table>().last_index());
}

}  // namespace gf::debugger
