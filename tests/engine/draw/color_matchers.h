/*
 * Lets tests compare colours with a tolerance of 3 in each channel, so 100 matches 97 but not 104,
 * and shows them readably when they differ.
 */
#pragma once

#include <gmock/gmock.h>

#include <cstdlib>
#include <ostream>

#include "engine/media/bitmap.h"

namespace gf::engine {

// The unary plus prints a channel as a number, not as a character.
inline void PrintTo(Rgba color, std::ostream* out) {
  *out << '(' << +color.red << ", " << +color.green << ", " << +color.blue << ", " << +color.alpha
       << ')';
}

// Drivers round differently.
MATCHER_P(LooksLike, wanted, "") {
  const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
  return near(arg.red, wanted.red) && near(arg.green, wanted.green) &&
         near(arg.blue, wanted.blue) && near(arg.alpha, wanted.alpha);
}

}  // namespace gf::engine
