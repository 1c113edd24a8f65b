// The operators of the script language. Unlike C++ arithmetic on doubles, they keep an integer an
// integer, which shows when the result is turned into text.
#pragma once

#include "script/script.h"

namespace gf::script {
namespace detail {

template <typename Right>
Value apply_operator(int code, Value left, const Right& right) {
  push_all(left.thread(), left, right);
  lua_arith(left.thread(), code);
  return claim_value(left.thread());
}

}  // namespace detail

template <typename Right>
Value add(Value left, const Right& right) {
  return detail::apply_operator(LUA_OPADD, left, right);
}

template <typename Right>
Value multiply(Value left, const Right& right) {
  return detail::apply_operator(LUA_OPMUL, left, right);
}

inline bool is_less(Value left, Value right) {
  return lua_compare(left.thread(), left.slot(), right.slot(), LUA_OPLT) != 0;
}

// A number rounded down. Raises when that is no integer, as for an infinity.
inline Integer round_down(Value number) {
  if (number.is_integer()) return number.as<Integer>();
  return number.state().value(std::floor(number.as<double>())).as<Integer>();
}

}  // namespace gf::script
