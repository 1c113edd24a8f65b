#pragma once

#include <functional>
#include <memory>

#include "script/state.h"

namespace gf::script {

class HookDispatcher;

// One scripting VM with the standard library.
class Vm {
 public:
  Vm();
  Vm(const Vm&) = delete;
  Vm& operator=(const Vm&) = delete;
  ~Vm();

  // The way in from outside, also from a native function of another VM: runs body on the main
  // thread, and throws Error with a traceback when it raises.
  void run(const std::function<void(State)>& body);

 private:
  friend class HookDispatcher;
  friend class Nesting;
  friend class Ref;
  static Vm& of(State state) { return **static_cast<Vm**>(lua_getextraspace(state.thread())); }

  int nesting_ = 0;
  std::shared_ptr<HookDispatcher> hook_dispatcher_;
  std::shared_ptr<lua_State> main_thread_;
};

}  // namespace gf::script
