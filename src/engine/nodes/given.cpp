/*
 * Converts script values to C++ numbers and text, and raises an error that names the purpose when
 * a value does not fit. The whole-number conversions build on the check for finite numbers.
 */
#include <cmath>
#include <limits>

#include "engine/nodes/node_members.h"

namespace gf::engine {
namespace {

// A number is shown by its text, since its type alone would not tell why it was refused.
[[noreturn]] void reject(const Given& given, const char* expected) {
  const script::Value found = given.value;
  script::fail("bad value for '{}' ({} expected, got {})", given.purpose, expected,
               found.is_number() ? found.text() : found.type_name());
}

template <typename T>
T rounded(const Given& given) {
  using Limits = std::numeric_limits<T>;
  const double number = std::round(given.number());
  // The range is tested after rounding and before the cast, which would be undefined for a value
  // out of range. For an int, 2147483647.4 rounds down and passes, while 2147483647.5 rounds up
  // and is refused.
  if (number < Limits::min() || number > Limits::max()) reject(given, "32-bit number");
  return static_cast<T>(number);
}

}  // namespace

double Given::number() const {
  const auto found = value.try_as<double>();
  if (!found || !std::isfinite(*found)) reject(*this, "finite number");
  return *found;
}

int Given::whole() const {
  return rounded<int>(*this);
}

std::uint32_t Given::bits() const {
  return rounded<std::uint32_t>(*this);
}

std::string Given::text() const {
  if (value.is_nil()) return "";
  if (!value.is_string() && !value.is_number()) reject(*this, "string");
  return std::string(value.text());
}

}  // namespace gf::engine
