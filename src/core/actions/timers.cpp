#include "core/actions/timers.h"

#include <algorithm>

#include "core/framework.h"
#include "core/scheduler/context.h"

namespace gf::core {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

enum TimerElement { kTarget = 1, kCoroutine, kScaledClock, kNode };

constexpr double kNormalTimeScale = 100;

// Coroutine to the timer that it sleeps on. The timer is kept here and not on the sleeper's stack
// because it may hold a node, which would make the sleeper impossible to save.
constexpr script::RegistryKey kSleepers{"sleeping coroutines"};

Table sleepers(State state) {
  return state.stored(kSleepers).as<Table>();
}

script::Results sleep(State state, std::optional<double> duration, Value node) {
  expect_to_wait(state, "wait_time", "a program or an action");
  const auto now = framework(state)["GetGameTime"]().as<double>();
  const Table timer = state.list(now + duration.value_or(0), state.running(), now, node);
  timer_list(state).append(timer);
  sleepers(state).raw_set(state.running(), timer);
  return state.then("timers.wake").yield();
}

// A timer that is still noted here is left over: something else, such as a case, woke the sleeper.
void wake(State state) {
  const auto left_over = sleepers(state).raw(state.running()).try_as<Table>();
  if (!left_over) return;
  sleepers(state).raw_set(state.running(), script::nil);
  left_over->raw_set(kCoroutine, false);  // it may be among those that this tick has found due
  const Table timers = timer_list(state);
  if (const Integer position = timers.find(*left_over)) timers.remove(position);
}

// Answers whether the timer is due.
bool advance(Value timer, double elapsed) {
  const Value node = timer[kNode];
  const double scale =
      node ? node["timeScale"].try_as<double>().value_or(kNormalTimeScale) / kNormalTimeScale : 1;
  const double clock = timer[kScaledClock].as<double>() + elapsed * scale;
  timer.set(kScaledClock, clock);
  return clock >= timer[kTarget].as<double>();
}

}  // namespace

Table timer_list(State state) {
  return framework(state)["__timer"].as<Table>();
}

Value sleeper_of(Value timer) {
  return timer[kCoroutine];
}

bool cancel_timers(Value coroutine) {
  const Table timers = timer_list(coroutine.state());
  const Integer before = timers.size();
  remove_entries(timers, [&](Value timer) { return sleeper_of(timer) == coroutine; });
  return timers.size() != before;
}

Table sleeping_programs(Value context) {
  const State state = context.state();
  const Context owner(context.as<Table>());
  const Table sleeping = state.table();
  for (const Value timer : timer_list(state).elements()) {
    const script::Scope scope(state);
    const Value sleeper = sleeper_of(timer);
    if (!sleeper.is_coroutine() || !owner.owns(sleeper)) continue;
    const double left = timer[kTarget].as<double>() - timer[kScaledClock].as<double>();
    const Table entry = state.list(sleeper, std::max(left, 0.0));
    if (owner.has_adopted(sleeper)) entry.set(kAdoptedSleeper, true);
    sleeping.append(entry);
  }
  return sleeping;
}

void sleep_again(Value coroutine, double left) {
  const State state = coroutine.state();
  const auto now = framework(state)["GetGameTime"]().as<double>();
  const Table timer = state.list(now + left, coroutine, now);
  timer_list(state).append(timer);
  sleepers(state).raw_set(coroutine, timer);
}

void tick_timers(State state, Value frame_time) {
  if (frame_time.is_nil()) return;
  const Table gf = framework(state);
  const double elapsed = frame_time.as<double>() - gf["lastTime"].as<double>();
  gf.set("lastTime", frame_time);

  const Table due = state.table();
  remove_entries(timer_list(state), [&](Value timer) {
    const bool is_due = advance(timer, elapsed);
    if (is_due) due.append(timer);
    return is_due;
  });
  for (const Value timer : due.elements()) {
    const auto sleeper = sleeper_of(timer).try_as<script::Coroutine>();
    if (!sleeper) continue;
    sleepers(state).raw_set(*sleeper, script::nil);
    sleeper->resume();
  }
}

void define_timers(const script::Library& gf) {
  const State state = gf.table().state();
  state.store(kSleepers, state.weak_table("k"));
  gf.table().set("__timer", state.table());
  // The game clock runs on across restarts, and the first tick must not count all that went before.
  gf.table().set("lastTime", state.require("engine")["GetGameTime"]());
  gf.define("wait_time", sleep);
  internals(state, "timers").define("wake", wake);
}

}  // namespace gf::core
