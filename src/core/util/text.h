// Texts as runs of UTF-8 characters. Nothing is validated: a character is as long as its first byte
// says, and ends early only with the text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace gf::core {

std::size_t character_size(std::int64_t first_byte);
std::size_t count_characters(std::string_view text);

// Up to `count` characters, from the character `first`, which counts from 1.
std::string_view cut_characters(std::string_view text, std::int64_t first, std::int64_t count);

// The pieces between the occurrences of `separator`, the empty ones too.
std::vector<std::string_view> split_at(std::string_view text, std::string_view separator);

// The longest runs that hold none of the characters of `separators`.
std::vector<std::string_view> split_words(std::string_view text, std::string_view separators);

}  // namespace gf::core
