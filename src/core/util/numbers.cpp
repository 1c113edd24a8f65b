/*
 * Number helpers for scripts: limiting to a range, summing a table, and tidying floats into
 * integers or a fixed number of decimals. They take and return script values, so an integer can
 * stay an integer, and define_number_functions puts them into the library it is given.
 */
#include "core/util/bindings.h"
#include "script/arithmetic.h"

namespace gf::core {
namespace {

using script::State;
using script::Value;

constexpr double kNoise = 0.00000001;
constexpr int kMaxDecimals = 99;

// The lower bound is applied last and so wins when the bounds are crossed: clamp(5, 10, 1) caps to
// 1, then gives 10.
Value clamp(Value value, Value low, Value high) {
  const Value capped = script::is_less(high, value) ? high : value;
  return script::is_less(low, capped) ? capped : low;
}

Value clamp_to_unit(State state, Value number) {
  const script::Table globals = state.globals();
  return globals["mmin"](globals["mmax"](number, 0), 1);
}

// Anything but a table sums to 0, while a table holding a value that is no number raises an error.
Value sum(State state, Value addends) {
  script::Variable total(state.value(0));
  if (!addends.is_table()) return total.get();
  for (auto [key, addend] : addends.as<script::Table>().pairs()) {
    if (!addend.is_number()) script::fail("cannot sum a {} value", addend.type_name());
    total.set(script::add(total.get(), addend));
  }
  return total.get();
}

Value clean_number(State state, Value number, std::optional<int> decimals, bool keep_fraction) {
  if (number.is_nil()) return state.value(0);
  if (number.is_integer()) return number;

  const auto real = number.as<double>();
  const double nearest = std::round(real);
  if (nearest - kNoise <= real && real <= nearest + kNoise) {
    // An infinite number also gets here, since it equals its own rounding, but has no integer form
    // and is returned unchanged.
    const auto whole = state.value(nearest).try_as<script::Integer>();
    return whole ? state.value(*whole) : number;
  }
  if (keep_fraction || std::isnan(real)) return number;

  const int places = decimals.value_or(0);
  if (places < 0 || places > kMaxDecimals) script::fail("cannot round to {} decimals", places);
  const Value rounded = state.to_number(state.value(fmt::format("{:.{}f}", real, places)));
  // The second pass turns a result such as 3.0, from 2.96 at 1 decimal, into the integer 3.
  // Passing true for `keep_fraction` ends the recursion there, so 3.14 stays 3.14.
  return clean_number(state, rounded, places, true);
}

}  // namespace

void define_number_functions(const script::Library& gf) {
  gf.define("clamp", clamp);
  gf.define("clamp_0_1", clamp_to_unit);
  gf.define("sum", sum);
  gf.define("clean_num", clean_number);
}

}  // namespace gf::core
