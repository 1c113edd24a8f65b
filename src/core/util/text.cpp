/*
 * Cuts, counts and splits texts by character. The work rests on take_character, which moves a view
 * past one character at a time. No text is copied: the results are views into the caller's text,
 * which must outlive them.
 */
#include "core/util/text.h"

#include <algorithm>

namespace gf::core {
namespace {

// The least first byte of a character of 2, 3, ... 6 bytes.
constexpr std::int64_t kLeadBytes[] = {0xc0, 0xe0, 0xf0, 0xf8, 0xfc};

// `text` must not be empty, since its first byte is read. A character whose announced size runs
// past the end is cut to what is left.
std::string_view take_character(std::string_view& text) {
  const auto character = text.substr(0, character_size(static_cast<unsigned char>(text.front())));
  text.remove_prefix(character.size());
  return character;
}

std::string_view skip_characters(std::string_view text, std::int64_t count) {
  for (; count > 0 && !text.empty(); --count) take_character(text);
  return text;
}

// The size of the separator that `text` begins with; 0 when it begins with none.
std::size_t leading_separator(std::string_view text, std::string_view separators) {
  while (!separators.empty()) {
    const std::string_view separator = take_character(separators);
    if (text.starts_with(separator)) return separator.size();
  }
  return 0;
}

}  // namespace

std::size_t character_size(std::int64_t first_byte) {
  // Counts the lead bytes not above `first_byte`: 0xe6 passes 0xc0 and 0xe0, which gives 3. ASCII
  // and continuation bytes pass none and count as 1.
  return 1 +
         static_cast<std::size_t>(std::ranges::upper_bound(kLeadBytes, first_byte) - kLeadBytes);
}

std::size_t count_characters(std::string_view text) {
  std::size_t count = 0;
  for (; !text.empty(); ++count) take_character(text);
  return count;
}

std::string_view cut_characters(std::string_view text, std::int64_t first, std::int64_t count) {
  if (first > 1) text = skip_characters(text, first - 1);
  // What remains after `count` characters is the suffix to drop: from "bcdef" with 3, "ef" goes
  // and "bcd" stays. A count of 0 or less drops everything.
  text.remove_suffix(skip_characters(text, count).size());
  return text;
}

std::vector<std::string_view> split_at(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  // An empty separator skips the loop, so the whole text comes back as one piece.
  while (!separator.empty()) {
    const std::size_t found = text.find(separator);
    if (found == std::string_view::npos) break;
    pieces.push_back(text.substr(0, found));
    text.remove_prefix(found + separator.size());
  }
  pieces.push_back(text);
  return pieces;
}

std::vector<std::string_view> split_words(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    std::size_t size = 0;
    while (size < text.size() && leading_separator(text.substr(size), separators) == 0) ++size;
    if (size > 0) words.push_back(text.substr(0, size));
    // Each pass removes a word, a separator or both, so the loop ends. For ",a,,b" the empty runs
    // are skipped and the words are "a" and "b".
    text.remove_prefix(size);
    text.remove_prefix(leading_separator(text, separators));
  }
  return words;
}

}  // namespace gf::core
