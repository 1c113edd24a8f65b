#include "script/finally.h"

#include "script/script.h"

namespace gf::script {

void run_with_cleanup(State state, const std::function<void()>& body,
                      const std::function<void()>& cleanup) {
  try {
    state.protect(body);
  } catch (const Error&) {
    cleanup();
    throw;
  }
  cleanup();
}

}  // namespace gf::script
