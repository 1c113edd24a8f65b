/*
 * Lets scripts draw from the engine's generator, seed it, and take out its four words to put them
 * back later.
 */
#include "engine/bindings.h"
#include "engine/engine.h"

namespace gf::engine {

void define_random_functions(const script::Library& engine) {
  using script::Integer;
  using script::State;
  using Word = std::uint32_t;

  // Both ends are included. A low above high makes between() throw.
  engine.define("random", [](State state, Integer low, Integer high) {
    return Engine::of(state).random().between(low, high);
  });
  engine.define("randomseed", [](State state, Integer seed) {
    // A negative seed wraps round to a large unsigned one, so -1 is as good a seed as another.
    Engine::of(state).random().seed(static_cast<std::uint64_t>(seed));
  });
  engine.define("rawget_randomseed",
                [](State state) { return Engine::of(state).random().state(); });
  engine.define("rawset_randomseed", [](State state, Word a, Word b, Word c, Word d) {
    Engine::of(state).random().restore({a, b, c, d});
  });
}

}  // namespace gf::engine
