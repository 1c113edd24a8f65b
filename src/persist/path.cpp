/*
 * Turns a chain of values into text by searching each holder again for the value that comes next.
 * describe_path walks the chain, and describe_step picks the search by the holder's type: table,
 * script closure, or else coroutine. A value that its holder has in several places is told by one
 * of them. Comparisons are raw, so no metamethod runs.
 */
#include "persist/path.h"

#include <fmt/core.h>
#include <lvm.h>

namespace gf::persist {
namespace {

// Of a longer path, only this many steps at each end are told.
constexpr std::size_t kStepsAtEachEnd = 12;

bool same(const TValue& a, const TValue& b) {
  return luaV_rawequalobj(&a, &b) != 0;
}

std::string describe_key(const TValue& key) {
  if (ttisstring(&key)) return fmt::format(".{}", text_of(tsvalue(&key)));
  if (ttisinteger(&key)) return fmt::format("[{}]", ivalue(&key));
  if (ttisfloat(&key)) return fmt::format("[{}]", fltvalue(&key));
  return fmt::format("[a {}]", ttypename(ttnov(&key)));
}

std::string step_from_table(const Table& table, const TValue& held) {
  for (unsigned i = 0; i < table.sizearray; ++i) {
    if (same(table.array[i], held)) return fmt::format("[{}]", i + 1);
  }
  // This stands if no entry matches, since a table holds nothing else but its metatable. Where an
  // entry has the value on both sides, the key is described.
  std::string step = " (metatable)";
  for_each_pair(table, [&](const TValue& key, const TValue& value) {
    if (same(key, held)) step = " (a key)";
    if (same(value, held)) step = describe_key(key);
  });
  return step;
}

std::string describe_place(const Proto& function, int line) {
  char source[LUA_IDSIZE];
  // A leading '=' makes luaO_chunkid show the rest as it is, so code without a source appears as
  // '?'.
  luaO_chunkid(source, function.source != nullptr ? getstr(function.source) : "=?", LUA_IDSIZE);
  return fmt::format("{}:{}", source, line);
}

std::string step_from_closure(const LClosure& closure, const TValue& held) {
  const Proto& function = *closure.p;
  for (int i = 0; i < closure.nupvalues; ++i) {
    if (same(*closure.upvals[i]->v, held)) {
      return fmt::format(" (upvalue '{}' of {})", text_of(function.upvalues[i].name),
                         describe_place(function, function.linedefined));
    }
  }
  return "";
}

std::string step_from_coroutine(const lua_State& coroutine, const TValue& held) {
  for (const CallInfo* frame = coroutine.ci; frame != nullptr; frame = frame->previous) {
    if (!isLua(frame)) continue;
    const Proto* function = clLvalue(frame->func)->p;
    const int position = position_of(*frame);
    // Names count from 1 and slots from 0, so local i + 1 lies in base[i]. The position limits the
    // names to locals in scope there.
    for (int i = 0; const char* name = luaF_getlocalname(function, i + 1, position); ++i) {
      if (!same(frame->u.l.base[i], held)) continue;
      return fmt::format(" (local '{}' at {})", name,
                         describe_place(*function, getfuncline(function, position)));
    }
  }
  return " (on its stack)";
}

std::string describe_step(const TValue& holder, const TValue& held) {
  if (ttistable(&holder)) return step_from_table(*hvalue(&holder), held);
  if (ttisLclosure(&holder)) return step_from_closure(*clLvalue(&holder), held);
  return step_from_coroutine(*thvalue(&holder), held);
}

}  // namespace

std::string describe_path(std::span<const TValue> chain) {
  std::string path = "value";
  for (std::size_t i = 1; i < chain.size(); ++i) {
    // A chain of 31 values has 30 steps: 1 to 12 and 19 to 30 are told, and step 13 puts the dots
    // for all between. Up to 24 steps, nothing is left out.
    if (i <= kStepsAtEachEnd || i + kStepsAtEachEnd >= chain.size()) {
      path += describe_step(chain[i - 1], chain[i]);
    } else if (i == kStepsAtEachEnd + 1) {
      path += " ... ";
    }
  }
  return path;
}

}  // namespace gf::persist
