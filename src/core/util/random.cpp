// The game's view of the engine's random generator.
#include <algorithm>

#include "core/framework.h"
#include "core/util/bindings.h"
#include "engine/engine.h"
#include "script/arithmetic.h"

namespace gf::core {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

constexpr Integer kNoRange = -1;
constexpr int kStateSize = 4;
constexpr std::size_t kSeedDigits = 6;

// The ends may come in either order and are rounded down first: (5.7, 2.3) draws from 2 to 5. With
// one argument the other end is 1, so 5 draws from 1 to 5; with none the answer is kNoRange.
Value draw(State state, Value first, Value second) {
  if (!first) return state.value(kNoRange);
  const Integer one_end = script::round_down(first);
  const Integer other_end = second ? script::round_down(second) : 1;
  return framework(state)["random"](std::min(one_end, other_end), std::max(one_end, other_end));
}

// Reversed, so that the digit which changes fastest weighs most.
Integer seed_from_clock(State state) {
  // A clock at 1700000123 reverses to "3210000071", whose first six digits give the seed 321000.
  std::string digits = std::to_string(engine::Engine::of(state).clock().wall_seconds());
  std::ranges::reverse(digits);
  return std::stoll(digits.substr(0, kSeedDigits));
}

// A given seed is used without being remembered. Otherwise the first call stores a seed in
// `init_random_seed` and later calls reuse it, so they seed the generator with the same value
// again.
void seed(State state, Value given) {
  const Table gf = framework(state);
  if (!given && !gf["init_random_seed"]) gf.set("init_random_seed", gf["get_new_random_seed"]());
  gf["randomseed"](given ? given : gf["init_random_seed"]);
}

Table generator_state(State state) {
  return state.list(framework(state)["rawget_randomseed"].call_for_all());
}

// Takes the list that generator_state makes; a value that is no table, or has another length than
// 4, is ignored without an error.
void restore_generator(State state, Value saved) {
  if (!saved.is_table() || saved.length() != kStateSize) return;
  framework(state)["rawset_randomseed"](saved.unpack(1, kStateSize));
}

// The returned function keeps the pointer, not a copy of the text, so `position` has to outlive
// it, as a string literal does.
auto manager_switch(const char* position) {
  return [=](State state) { framework(state).set("random_manager_state", position); };
}

}  // namespace

void define_random_functions(const script::Library& gf) {
  gf.define("Random", draw);
  gf.define("get_new_random_seed", seed_from_clock);
  gf.define("set_random_seed", seed);
  gf.define("get_sys_random_state", generator_state);
  gf.define("set_sys_random_state", restore_generator);
  gf.define("DisableRandomManager", manager_switch("disabled"));
  gf.define("EnableRandomManager", manager_switch("enabled"));
}

}  // namespace gf::core
