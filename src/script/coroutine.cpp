#include "script/script.h"

namespace gf::script {

Coroutine State::coroutine(Function body) const {
  lua_State* coroutine = lua_newthread(thread_);
  detail::push(coroutine, body);
  return {thread_, detail::claim(thread_)};
}

Coroutine State::running() const {
  lua_pushthread(thread_);
  return {thread_, detail::claim(thread_)};
}

bool State::is_main_thread() const {
  const bool is_main = lua_pushthread(thread_) == 1;
  lua_pop(thread_, 1);
  return is_main;
}

std::string_view Coroutine::status() const {
  lua_State* coroutine = lua_tothread(thread(), slot());
  if (coroutine == thread()) return "running";
  if (lua_status(coroutine) == LUA_YIELD) return "suspended";
  if (lua_status(coroutine) != LUA_OK) return "dead";
  lua_Debug frame;
  if (lua_getstack(coroutine, 0, &frame) != 0) return "normal";
  return lua_gettop(coroutine) == 0 ? "dead" : "suspended";
}

Coroutine::Resumed Coroutine::resume_with_pushed(int count) const {
  lua_State* coroutine = lua_tothread(thread(), slot());
  const int base = lua_gettop(thread()) - count;
  if (const std::string_view now = status(); now != "suspended") {
    lua_settop(thread(), base);
    return {false, state().values(fmt::format("cannot resume {} coroutine", now))};
  }
  if (lua_checkstack(coroutine, count) == 0) fail("too many arguments to resume");
  lua_xmove(thread(), coroutine, count);

  const int outcome = lua_resume(coroutine, thread(), count);
  const bool ok = outcome == LUA_OK || outcome == LUA_YIELD;
  const int results = ok ? lua_gettop(coroutine) : 1;
  detail::reserve(thread(), results);
  lua_xmove(coroutine, thread(), results);
  return {ok, {thread(), base + 1, results}};
}

}  // namespace gf::script
