// Reading a field or taking a length may resolve a lazy call, and that may wait. A native function
// cannot wait inside Value::operator[] or Value::length(), so it calls the hook itself, through
// State::then.
#pragma once

#include "script/script.h"

namespace gf::core {

// The function under `name` in the value's metatable, such as "__index"; nil when there is none.
inline script::Value hook_of(script::Value value, const char* name) {
  const script::Value metatable = value.metatable();
  if (metatable.is_nil()) return metatable;
  const script::Value hook = metatable.as<script::Table>().raw(name);
  return hook.is_function() ? hook : value.state().value(script::nil);
}

// Whether reading table[key] calls hook_of(table, "__index").
template <typename Key>
bool read_calls_hook(script::Table table, const Key& key) {
  const script::Scope scope(table.state());
  return table.raw(key).is_nil() && hook_of(table, "__index");
}

}  // namespace gf::core
