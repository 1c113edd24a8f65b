#include "debugger/frontend.h"

#include <initializer_list>

namespace gf::debugger {
namespace {

// Only the fields the method has, and only those that the item holds.
Datum copied(const Datum& item, std::initializer_list<const char*> keys) {
  Datum params = Datum::object();
  if (!item.is_object()) return params;
  for (const char* key : keys) {
    if (const auto found = item.find(key); found != item.end()) params[key] = *found;
  }
  return params;
}

}  // namespace

void Frontend::send(const std::string& method, Datum params) const {
  Datum record = {{"method", method}};
  if (!params.is_null()) record["params"] = std::move(params);
  emit("message", record);
}

void Frontend::console_api(Datum value, const std::string& type, Datum stacks) const {
  send("consoleApi", {{"value", std::move(value)}, {"type", type}, {"stacks", std::move(stacks)}});
}

void Frontend::execute_paused(Datum stacks, Datum step) const {
  send("executePaused", {{"stacks", std::move(stacks)}, {"step", std::move(step)}});
}

void Frontend::execute_resumed() const {
  send("executeResumed", nullptr);
}

void Frontend::stack_scope(const Datum& item) const {
  send("stackScope", copied(item, {"level", "type", "value", "parrot"}));
}

void Frontend::stack_watch(const Datum& item) const {
  send("stackWatch", copied(item, {"code", "value", "error", "parrot"}));
}

void Frontend::repl(const Datum& item) const {
  send("repl", copied(item, {"code", "value", "error", "parrot"}));
}

}  // namespace gf::debugger
