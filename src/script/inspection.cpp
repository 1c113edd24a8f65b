#include "script/inspection.h"

#include <fmt/format.h>
#include <lstate.h>

#include "script/script.h"

namespace gf::script {

std::optional<CallRecord> call_record(State state, int level) {
  lua_State* thread = state.thread();
  lua_Debug record;
  if (lua_getstack(thread, level, &record) == 0) return std::nullopt;
  lua_getinfo(thread, "Snl", &record);
  return CallRecord{record.what,
                    record.namewhat != nullptr ? record.namewhat : "",
                    record.name != nullptr ? record.name : "",
                    record.source != nullptr ? record.source : "",
                    record.currentline,
                    record.i_ci->func - thread->stack};
}

void for_each_local(State state, int level, const NamedValueVisitor& visit) {
  lua_State* thread = state.thread();
  lua_Debug record;
  if (lua_getstack(thread, level, &record) == 0) return;
  for (const int direction : {1, -1}) {
    for (int number = direction;; number += direction) {
      const Scope scope(state);
      detail::reserve(thread, 2);
      const char* name = lua_getlocal(thread, &record, number);
      if (name == nullptr) break;
      visit(name, detail::claim_value(thread));
    }
  }
}

void for_each_upvalue(State state, int level, const NamedValueVisitor& visit) {
  lua_State* thread = state.thread();
  lua_Debug record;
  if (lua_getstack(thread, level, &record) == 0) return;
  const Scope scope(state);
  lua_getinfo(thread, "f", &record);
  const int function = detail::claim(thread);
  for (int number = 1;; ++number) {
    const Scope step(state);
    detail::reserve(thread, 2);
    const char* name = lua_getupvalue(thread, function, number);
    if (name == nullptr) break;
    visit(name, detail::claim_value(thread));
  }
}

std::string address_text(Value value) {
  return fmt::format("{}: {}", value.type_name(), value.identity());
}

}  // namespace gf::script
