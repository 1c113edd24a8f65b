#pragma once

#include <lauxlib.h>

#include "script/script.h"

namespace gf::script {

// A value kept for as long as its VM lives, for native functions so hot that finding it under a
// RegistryKey, or finding the script's string for a C string, shows in their time. Unlike a Ref, it
// is never released and can be copied.
class Pinned {
 public:
  explicit Pinned(Value value) {
    detail::push(value.thread(), value);
    id_ = luaL_ref(value.thread(), LUA_REGISTRYINDEX);
  }

  Value get(State state) const { return detail::claim_value(state.thread(), push(state.thread())); }

  // table.raw(get()), without a slot for the key.
  Value field_of(Table table) const {
    push(table.thread());
    return detail::claim_value(table.thread(), lua_rawget(table.thread(), table.slot()));
  }

 private:
  int push(lua_State* thread) const { return lua_rawgeti(thread, LUA_REGISTRYINDEX, id_); }

  int id_;
};

}  // namespace gf::script
