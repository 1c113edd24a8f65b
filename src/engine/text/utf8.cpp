/*
 * Converts between UTF-8 bytes and 32-bit characters. Decoding does not stop at bad input: each
 * step takes at least one byte and yields one character or a replacement mark. Both directions
 * share the table of least characters, one to refuse overlong sequences, the other to choose a
 * length.
 */
#include "engine/text/utf8.h"

#include <bit>

namespace gf::engine {
namespace {

// The least character that needs a sequence of that many bytes.
constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

bool is_character(char32_t code) {
  return code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
}

char32_t take_character(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  // The leading one bits give the length: none for ASCII, one for a stray continuation byte, three
  // for 0xE2.
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacementMark;

  char32_t code = lead & (0x7f >> length);
  for (int i = 1; i < length; ++i) {
    // The byte that breaks the sequence stays in the text and is read next as a lead.
    if (text.empty() || (text.front() & 0xc0) != 0x80) return kReplacementMark;
    code = code << 6 | (text.front() & 0x3f);
    text.remove_prefix(1);
  }
  return code >= kLeastOfLength[length] && is_character(code) ? code : kReplacementMark;
}

}  // namespace

std::u32string decode_utf8(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) characters.push_back(take_character(text));
  return characters;
}

std::string encode_utf8(std::u32string_view characters) {
  std::string text;
  for (const char32_t code : characters) {
    int length = 1;
    while (length < 4 && code >= kLeastOfLength[length + 1]) ++length;
    // The cast below keeps the low byte: for length 3, 0x1fe0 becomes 0xe0.
    const unsigned lead = length == 1 ? 0 : 0xff00 >> length;
    text.push_back(static_cast<char>(lead | code >> 6 * (length - 1)));
    for (int left = length - 2; left >= 0; --left) {
      text.push_back(static_cast<char>(0x80 | (code >> 6 * left & 0x3f)));
    }
  }
  return text;
}

}  // namespace gf::engine
