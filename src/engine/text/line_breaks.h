// Where a line of Chinese, Latin or mixed text may end.
#pragma once

namespace gf::engine {

// A space hangs over the end of a wrapped line, and takes no room there.
bool is_space(char32_t character);

// Punctuation that belongs to what is before it.
bool cannot_start_line(char32_t character);

bool can_break_between(char32_t before, char32_t after);

}  // namespace gf::engine
