// One host event as the interactive handler works on it. It is made for each event and lives until
// the event has been handled, a whole pause included, so that a breakpoint's condition and the
// watches of the pause share one sandbox, and so one environment for each level.
#pragma once

#include <functional>
#include <optional>

#include "debugger/environ.h"
#include "debugger/sandbox.h"
#include "debugger/session.h"

namespace gf::debugger {

class Interacter {
 public:
  using SandboxMaker = std::function<Sandbox(Environ&)>;

  Interacter(Session& session, Environ& environ, SandboxMaker make_sandbox)
      : session_(session), environ_(environ), make_sandbox_(std::move(make_sandbox)) {}
  Interacter(const Interacter&) = delete;
  Interacter& operator=(const Interacter&) = delete;

  const Step& step() const { return environ_.step(); }
  Session& session() { return session_; }
  Environ& environ() { return environ_; }
  // Made on first use: most events never evaluate anything.
  Sandbox& sandbox() {
    if (!sandbox_) sandbox_.emplace(make_sandbox_(environ_));
    return *sandbox_;
  }

 private:
  Session& session_;
  Environ& environ_;
  SandboxMaker make_sandbox_;
  std::optional<Sandbox> sandbox_;
};

}  // namespace gf::debugger
