// The messages that go to the front end. Each builder makes one message record, a map with
// `method` and `params` (absent when the method has none), and emits it as "message"; the session
// listens and sends every such record on.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "debugger/datum.h"

namespace gf::debugger {

class Frontend {
 public:
  using Listener = std::function<void(const Datum& message)>;

  // One listener for each event; a later one replaces the earlier.
  void on(const std::string& event, Listener listener);
  void emit(const std::string& event, const Datum& message) const;

  void console_api(Datum value, const std::string& type, Datum stacks) const;
  void execute_paused(Datum stacks, Datum step) const;
  void execute_resumed() const;
  // The answers to queries carry the fields of the query that the front end matches them by.
  void stack_scope(const Datum& item) const;
  void stack_watch(const Datum& item) const;
  void repl(const Datum& item) const;

 private:
  void send(const std::string& method, Datum params) const;

  std::map<std::string, Listener> listeners_;
};

}  // namespace gf::debugger
