#pragma once

#include <array>
#include <cstdint>

namespace gf::engine {

// The game's random numbers: xoshiro128**. Games save its state and replay from it, so the same
// state must give the same numbers in every version and on every system, which the standard
// library's distributions do not promise.
class Random {
 public:
  using State = std::array<std::uint32_t, 4>;

  explicit Random(std::uint64_t initial_seed) { seed(initial_seed); }

  void seed(std::uint64_t value);
  const State& state() const { return state_; }
  void restore(const State& state);

  // Evenly from low to high, both included.
  std::int64_t between(std::int64_t low, std::int64_t high);

 private:
  std::uint32_t next();

  State state_{};
};

}  // namespace gf::engine
