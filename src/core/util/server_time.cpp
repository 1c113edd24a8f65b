/*
 * Estimates the server's time from the local clock and words durations with the project's texts.
 * Only the difference between the clocks is stored, in the script registry, so the estimate
 * advances with the local clock between two settings.
 */
#include "core/framework.h"
#include "core/util/modules.h"
#include "engine/engine.h"
#include "script/arithmetic.h"

namespace gf::core {
namespace {

using script::Integer;
using script::State;
using script::Value;

constexpr script::RegistryKey kServerOffset{"seconds by which the server's clock is ahead"};

constexpr Integer kMinute = 60;
constexpr Integer kHour = 60 * kMinute;

// Ids of the project's texts.
enum class Unit { Hours = 18, Minutes = 19, Seconds = 20 };

Integer local_time(State state) {
  return engine::Engine::of(state).clock().wall_seconds();
}

template <typename Amount>
std::string amount_text(State state, Unit unit, const Amount& amount) {
  const Value text = framework(state)["T"](unit, amount);
  if (!text) script::fail("the project has no text {}", static_cast<int>(unit));
  return std::string(text.text());
}

// Up to 60 seconds the text has seconds only, and up to an hour minutes and seconds: 90 gives 1
// and 30, 3600 gives 60 and 0. Beyond that it has hours and minutes, and the seconds are dropped:
// 3661 gives 1 and 1.
std::string duration_text(State state, Value duration) {
  const auto seconds = duration.as<double>();
  if (seconds <= kMinute) return amount_text(state, Unit::Seconds, duration);

  const Integer whole = script::round_down(duration);
  if (seconds > kHour) {
    const std::string hours = amount_text(state, Unit::Hours, whole / kHour);
    return hours + amount_text(state, Unit::Minutes, whole % kHour / kMinute);
  }
  const std::string minutes = amount_text(state, Unit::Minutes, whole / kMinute);
  // Taken from the unrounded duration, so a fraction survives: 90.5 leaves 30.5.
  const Value rest = script::add(duration, -(whole / kMinute * kMinute));
  return minutes + amount_text(state, Unit::Seconds, rest);
}

}  // namespace

script::Table open_server_time(State owner) {
  const script::Library gf = exports(owner);
  // Until a script sets the time, the offset of 0 makes getSvTime answer the local time.
  owner.store(kServerOffset, 0);
  gf.define("setSvTime", [](State state, Value time) {
    // Set to 1000 when the local clock reads 900, this stores 100; at 905 getSvTime answers 1005.
    state.store(kServerOffset, script::add(time, -local_time(state)));
  });
  gf.define("getSvTime", [](State state) {
    return script::add(state.stored(kServerOffset), local_time(state));
  });
  gf.define("timeStr", duration_text);
  return gf.table();
}

}  // namespace gf::core
