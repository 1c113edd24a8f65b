/*
 * Makes weak and stored tables, converts and loads text, and asks the collector, leaving script
 * results in claimed slots.
 */
#include <lauxlib.h>

#include "script/script.h"

namespace gf::script {

Table State::weak_table(const char* mode) const {
  const Table made = table();
  // Opened after `made` has its slot, so that only the metatable's slot is given back and the
  // result stays.
  const Scope scope(*this);
  const Table metatable = table();
  metatable.raw_set("__mode", mode);
  made.set_metatable(metatable);
  return made;
}

Table State::stored_table(const RegistryKey& key, const char* weak_mode) const {
  if (const auto found = stored(key).try_as<Table>()) return *found;
  const Table made = weak_mode != nullptr ? weak_table(weak_mode) : table();
  store(key, made);
  return made;
}

Value State::to_number(Value value) const {
  if (value.is_number()) return value;
  const auto text = value.try_as<std::string_view>();
  // The VM's conversion stops at the first NUL, so "1\0x" would pass as 1 without this test.
  const bool is_numeral = text && text->find('\0') == std::string_view::npos &&
                          lua_stringtonumber(thread_, text->data()) != 0;
  return is_numeral ? detail::claim_value(thread_, LUA_TNUMBER) : this->value(nil);
}

Function State::load(std::string_view source, const std::string& chunk_name) const {
  const int outcome = luaL_loadbuffer(thread_, source.data(), source.size(), chunk_name.c_str());
  // One value is pushed either way: the compiled chunk, or the message that becomes the Error.
  const Value loaded = detail::claim_value(thread_);
  if (outcome != LUA_OK) throw Error(loaded.as<std::string>());
  return loaded.as<Function>();
}

std::string State::traceback(int level) const {
  const Scope scope(*this);
  return detail::traceback_text(thread_, level);
}

void State::collect_garbage() const {
  lua_gc(thread_, LUA_GCCOLLECT, 0);
}

std::size_t State::bytes_in_use() const {
  // The VM answers in whole KiB and a remainder: 2 and 100 make 2148 bytes.
  return static_cast<std::size_t>(lua_gc(thread_, LUA_GCCOUNT, 0)) * 1024 +
         static_cast<std::size_t>(lua_gc(thread_, LUA_GCCOUNTB, 0));
}

}  // namespace gf::script
