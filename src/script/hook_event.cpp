#include <lobject.h>
#include <lstate.h>

#include "script/debug_hook.h"
#include "script/hook_dispatcher.h"
#include "script/script.h"

namespace gf::script {
namespace {

const Proto& code_of(const CallInfo& call) {
  return *clLvalue(call.func)->p;
}

}  // namespace

Definition definition_of(const Proto& code) {
  const std::string_view chunk_name =
      code.source != nullptr ? std::string_view(getstr(code.source), tsslen(code.source)) : "=?";
  return {chunk_name, code.linedefined, code.lastlinedefined};
}

int HookEvent::depth() const {
  int depth = is_tail_call() ? -1 : 0;
  for (const CallInfo* call = record_.i_ci; call != &thread_->base_ci; call = call->previous) {
    ++depth;
  }
  return depth;
}

std::ptrdiff_t HookEvent::height() const {
  // The VM reports a tail call before it moves the new frame down into the old one.
  const CallInfo* call = is_tail_call() ? record_.i_ci->previous : record_.i_ci;
  return call->func - thread_->stack;
}

Function HookEvent::function() const {
  lua_getinfo(thread_, "f", &record_);
  return {thread_, detail::claim(thread_)};
}

bool HookEvent::is_native() const {
  return !isLua(record_.i_ci);
}

const void* HookEvent::function_identity() const {
  const TValue* function = record_.i_ci->func;
  if (ttislcf(function)) return reinterpret_cast<const void*>(fvalue(function));
  return gcvalue(function);
}

const void* HookEvent::code_identity() const {
  return is_native() ? function_identity() : &code_of(*record_.i_ci);
}

Definition HookEvent::definition() const {
  return is_native() ? Definition{"=[C]", -1, -1} : definition_of(code_of(*record_.i_ci));
}

int HookEvent::line() const {
  if (record_.event != LUA_HOOKLINE) lua_getinfo(thread_, "l", &record_);
  return record_.currentline;
}

std::string HookEvent::short_source() const {
  lua_getinfo(thread_, "S", &record_);
  return record_.short_src;
}

const char* HookEvent::call_site_name() const {
  lua_getinfo(thread_, "n", &record_);
  return record_.name;
}

const void* HookEvent::call_site() const {
  const CallInfo* call = record_.i_ci;
  const bool can_be_named = (call->callstatus & CIST_TAIL) == 0 && isLua(call->previous);
  return can_be_named ? call->previous->u.l.savedpc : nullptr;
}

}  // namespace gf::script
