// The messages that go to the front end. Each builder makes one message record, a map with
// `method` and `params` (absent when the method has none), and emits it as "message"; the session
// listens and sends every such record on.
#pragma once

#include <string>

#include "debugger/datum.h"
#include "debugger/listeners.h"

namespace gf::debugger {

class Frontend {
 public:
  using Listener = Listeners<Datum>::Listener;

  void on(const std::string& event, Listener listener) {
    listeners_.on(event, std::move(listener));
  }
  void emit(const std::string& event, const Datum& message) const {
    listeners_.emit(event, message);
  }

  void console_api(Datum value, const std::string& type, Datum stacks) const;
  void execute_paused(Datum stacks, Datum step) const;
  void execute_resumed() const;
  // The answers to queries carry the fields of the query that the front end matches them by.
  void stack_scope(const Datum& item) const;
  void stack_watch(const Datum& item) const;
  void repl(const Datum& item) const;

 private:
  void send(const std::string& method, Datum params) const;

  Listeners<Datum> listeners_;
};

}  // namespace gf::debugger
