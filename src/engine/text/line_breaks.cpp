/*
 * Judges a place in a text by the two characters around it, without looking further.
 */
#include "engine/text/line_breaks.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace gf::engine {
namespace {

// None of these may begin a line, so there is no break before them.
constexpr std::u32string_view kClosing =
    U"!%),.:;?]}»’”…‥—、。〉》」』】〕〗〙〞々ー・！％），．：；？］｝～｡｣､";
// None of these may end a line, so there is no break after them.
constexpr std::u32string_view kOpening = U"([{«‘“〈《「『【〔〖〘〝（［｛｢";

// Scripts that are written without spaces, and their punctuation.
constexpr std::pair<char32_t, char32_t> kIdeographic[] = {
    {0x2e80, 0xa4cf}, {0xac00, 0xd7af},   {0xf900, 0xfaff},   {0xfe30, 0xfe4f},
    {0xff00, 0xffef}, {0x1f300, 0x1faff}, {0x20000, 0x3ffff},
};

bool is_among(std::u32string_view characters, char32_t character) {
  return characters.find(character) != std::u32string_view::npos;
}

bool is_ideographic(char32_t character) {
  // Both ends of a range belong to it.
  return std::ranges::any_of(kIdeographic, [&](const auto& range) {
    return range.first <= character && character <= range.second;
  });
}

}  // namespace

bool is_space(char32_t character) {
  return character == U' ' || character == U'\t';
}

bool cannot_start_line(char32_t character) {
  return is_among(kClosing, character);
}

bool can_break_between(char32_t before, char32_t after) {
  // The bans come first because they must win: "。" lies in an ideographic range itself, and would
  // otherwise be split from the word before it.
  if (is_space(after) || cannot_start_line(after) || is_among(kOpening, before)) return false;
  // "ab cd" can break after the space, and "中文" or "a中" between the two characters. Two Latin
  // letters give false, so words stay whole.
  return is_space(before) || is_ideographic(before) || is_ideographic(after);
}

}  // namespace gf::engine
