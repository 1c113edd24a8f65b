#pragma once

#include <functional>

#include "script/state.h"

namespace gf::script {

// Runs body, then cleanup, also when body raises. The error then goes on to the caller with the
// traceback of where it was raised. A destructor cannot do this job: while an error unwinds, the VM
// is in no state to be used. Handles are shared with body as in State::protect.
void run_with_cleanup(State state, const std::function<void()>& body,
                      const std::function<void()>& cleanup);

}  // namespace gf::script
