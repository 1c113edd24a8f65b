/*
 * Every number comes from next(), which advances the four words that seed() or restore() has set.
 * between() draws twice for each try and may try again, so how many steps the state takes depends
 * on the range as well as on the number of calls.
 */
#include "engine/random.h"

#include <bit>
#include <stdexcept>

namespace gf::engine {

// SplitMix64 spreads a small seed over the whole state.
void Random::seed(std::uint64_t value) {
  for (std::uint32_t& word : state_) {
    std::uint64_t mixed = value += 0x9e3779b97f4a7c15;
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111eb;
    word = static_cast<std::uint32_t>(mixed ^ (mixed >> 31));
  }
}

void Random::restore(const State& state) {
  state_ = state;
  if (state == State{}) seed(0);  // from all zeros the generator would give zeros for ever
}

std::uint32_t Random::next() {
  // The result is taken from the state as it was before this step.
  const std::uint32_t result = std::rotl(state_[1] * 5, 7) * 9;
  const std::uint32_t shifted = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= shifted;
  state_[3] = std::rotl(state_[3], 11);
  return result;
}

std::int64_t Random::between(std::int64_t low, std::int64_t high) {
  if (low > high) throw std::invalid_argument("the range of a random number is empty");
  // Unsigned subtraction wraps, so even the full signed range has a span: -3 to 2 gives 5.
  const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
  // The smallest run of one-bits that covers the span: 5 gives 7, and the offsets 6 and 7 are
  // drawn again, which keeps the numbers even. The `| 1` is for a span of 0, where the shift would
  // otherwise be by 64 bits, which is undefined.
  const std::uint64_t mask = ~std::uint64_t{0} >> std::countl_zero(span | 1);
  while (true) {
    // Drawn in a statement of its own, because C++ does not fix the order of two calls inside one
    // expression, and a replay depends on it.
    const std::uint64_t upper_half = next();
    const std::uint64_t offset = (upper_half << 32 | next()) & mask;
    if (offset <= span) return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + offset);
  }
}

}  // namespace gf::engine
