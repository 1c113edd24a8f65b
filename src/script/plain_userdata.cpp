/*
 * Builds a zero-byte userdata whose metatable and user value are set through its claimed slot
 * before the handle is returned.
 */
#include "script/plain_userdata.h"

namespace gf::script {

Value make_plain_userdata(Table metatable, Value user_value) {
  lua_State* thread = metatable.thread();
  lua_newuserdata(thread, 0);
  const Value made = detail::claim_value(thread, LUA_TUSERDATA);
  detail::push(thread, metatable);
  lua_setmetatable(thread, made.slot());
  made.set_user_value(user_value);
  return made;
}

}  // namespace gf::script
