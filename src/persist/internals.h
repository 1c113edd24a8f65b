// The VM's own headers. Their macros have short names, so this comes after all library headers.
#pragma once

#include <string_view>

#include "script/value.h"

// clang-format off
#include <lobject.h>
#include <lstate.h>
#include <ldebug.h>
#include <ldo.h>
#include <lfunc.h>
#include <lgc.h>
#include <lopcodes.h>
#include <lstring.h>
#include <ltable.h>
// clang-format on

static_assert(LUA_VERSION_NUM == 503, "images hold this VM's bytecode and call frames");

namespace gf::persist {

// A copy, since the stack may move.
inline TValue raw_value(script::Value value) {
  return value.thread()->ci->func[value.slot()];
}

inline Table* raw_table(script::Table table) {
  return gco2t(raw_value(table).value_.gc);
}

inline TValue value_of(GCObject* object) {
  TValue value;
  value.value_.gc = object;
  value.tt_ = ctb(object->tt);
  return value;
}

inline TValue integer_value(lua_Integer number) {
  TValue value;
  setivalue(&value, number);
  return value;
}

// Empty for a name that stripped bytecode has lost.
inline std::string_view text_of(const TString* string) {
  return string == nullptr ? "" : std::string_view(getstr(string), tsslen(string));
}

// Calls visit(key, value) for each entry outside the array part.
template <typename Visit>
void for_each_pair(const Table& table, Visit visit) {
  for (const Node *node = table.node, *end = node + sizenode(&table); node != end; ++node) {
    if (!ttisnil(gval(node))) visit(*gkey(node), *gval(node));
  }
}

// The instruction that a frame of a script function is in the middle of.
inline int position_of(const CallInfo& frame) {
  return pcRel(frame.u.l.savedpc, clLvalue(frame.func)->p);
}

// Where a frame's function lies. The VM moves `func` of the frame that has yielded.
inline const TValue* function_of(const lua_State& coroutine, const CallInfo& frame) {
  return &frame == coroutine.ci ? restorestack((&coroutine), frame.extra) : frame.func;
}

}  // namespace gf::persist
