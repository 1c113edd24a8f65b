/*
 * Carries out the handle operations that go straight to Lua's C API. A handle names a stack slot,
 * so an operation that yields a value leaves it on the stack and returns a handle to it, while the
 * setters and the test for emptiness leave the stack as they found it.
 */
#include <lauxlib.h>

#include <algorithm>

#include "script/script.h"

namespace gf::script {
namespace detail {
namespace {

int finalise_object(lua_State* thread) {
  if (lua_type(thread, 1) != LUA_TUSERDATA) return 0;
  auto* header = static_cast<ObjectHeader*>(lua_touserdata(thread, 1));
  // The type is cleared first, so a second call on the same object finds null and does nothing.
  if (std::exchange(header->type, nullptr) != nullptr) header->destroy(header->object());
  return 0;
}

}  // namespace

void reserve(lua_State* thread, Integer slots) {
  if (slots > LUAI_MAXSTACK ||
      lua_checkstack(thread, static_cast<int>(slots) + LUA_MINSTACK) == 0) {
    fail("stack overflow (too many values in a native call)");
  }
}

std::string mismatch(const char* expected, Value found) {
  // A number that fits Integer was refused by a narrower type: 300 for a signed 8-bit one gives
  // "300 is out of range", while 1.5 gives "integer expected, got 1.5".
  if (found.is_number() && expected == std::string_view("integer")) {
    return found.try_as<Integer>() ? fmt::format("{} is out of range", found.text())
                                   : fmt::format("integer expected, got {}", found.text());
  }
  return fmt::format("{} expected, got {}", expected, found.type_name());
}

void fail_mismatch(const char* expected, Value found) {
  throw Mismatch(mismatch(expected, found));
}

ObjectHeader& push_object(Table metatable, std::size_t size) {
  lua_State* thread = metatable.thread();
  // __gc must be set before lua_setmetatable, because Lua marks an object for finalisation only if
  // the field exists by then.
  if (metatable.raw("__gc").is_nil()) {
    lua_pushcfunction(thread, finalise_object);
    lua_setfield(thread, metatable.slot(), "__gc");
    metatable.raw_set("__metatable", false);
  }
  lua_pop(thread, 1);
  auto* header = new (lua_newuserdata(thread, sizeof(ObjectHeader) + size)) ObjectHeader{};
  lua_pushvalue(thread, metatable.slot());
  lua_setmetatable(thread, -2);
  return *header;
}

}  // namespace detail

std::string_view Value::text() const {
  std::size_t size = 0;
  const char* data = luaL_tolstring(thread_, slot_, &size);
  detail::claim(thread_);
  return {data, size};
}

Integer Value::length() const {
  return luaL_len(thread_, slot_);
}

Values Value::unpack(Integer first, Integer last) const {
  const int base = lua_gettop(thread_);
  if (first > last) return {thread_, base + 1, 0};
  // Unsigned subtraction holds even the span from the lowest integer to the highest. 2 to 4 gives
  // span 2 and count 3; a huge span is capped to a count of LUAI_MAXSTACK + 1, which reserve()
  // refuses.
  const auto span = static_cast<lua_Unsigned>(last) - static_cast<lua_Unsigned>(first);
  const auto count = static_cast<Integer>(std::min<lua_Unsigned>(span, LUAI_MAXSTACK)) + 1;
  detail::reserve(thread_, count);
  for (Integer i = 0; i < count; ++i) lua_geti(thread_, slot_, first + i);
  return {thread_, base + 1, static_cast<int>(count)};
}

Value Value::metatable() const {
  if (lua_getmetatable(thread_, slot_) == 0) return state().value(nil);
  return detail::claim_value(thread_, LUA_TTABLE);
}

Value Value::user_value() const {
  if (!is_userdata()) detail::fail_mismatch("userdata", *this);
  return detail::claim_value(thread_, lua_getuservalue(thread_, slot_));
}

void Value::set_user_value(Value value) const {
  if (!is_userdata()) detail::fail_mismatch("userdata", *this);
  detail::push(thread_, value);
  lua_setuservalue(thread_, slot_);
}

bool Table::empty() const {
  lua_pushnil(thread());
  // At the end lua_next has popped the key and pushes nothing; otherwise a key and a value are
  // left to pop.
  if (lua_next(thread(), slot()) == 0) return true;
  lua_pop(thread(), 2);
  return false;
}

void Table::set_metatable(Value metatable) const {
  if (!metatable.is_nil() && !metatable.is_table()) detail::fail_mismatch("table", metatable);
  detail::push(thread(), metatable);
  lua_setmetatable(thread(), slot());
}

}  // namespace gf::script
