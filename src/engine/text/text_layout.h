// Text set in lines. Measuring and drawing both start from a TextLayout, so they cannot disagree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_handle.h"

namespace gf::engine {

class Fonts;
class Typeface;

struct TextFormat {
  FontHandle font;
  double wrap_width = 0;  // when not positive, only a line feed ends a line
  double line_space = 0;  // between lines

  bool operator==(const TextFormat&) const = default;
};

struct PlacedGlyph {
  Typeface* face;
  char32_t character;
  double x;           // of the pen, from the start of the line
  std::size_t index;  // among the characters of the text
};

struct TextLine {
  std::vector<PlacedGlyph> glyphs;
  double width = 0;
  std::size_t first_index = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;  // none for an empty text
  double width = 0;             // of the widest line
  double height = 0;
  double ascent = 0;  // from the top of a line to its baseline
  double line_height = 0;
  double line_step = 0;  // from one baseline to the next
};

TextLayout lay_out_text(Fonts& fonts, std::string_view text, const TextFormat& format);

struct TextPlace {
  std::size_t line;
  double x;
};

// Where a caret stands that has `index` characters before it. The layout must have a line.
TextPlace place_before(const TextLayout& layout, std::size_t index);

// Remembers the last layout, for a text that is asked about every frame.
class TextBlock {
 public:
  // Valid until the next call.
  const TextLayout& layout(Fonts& fonts, std::string_view text, const TextFormat& format);

  // What `querytextsize` answers: the height when the format wraps, and otherwise the width.
  double measure(Fonts& fonts, std::string_view text, const TextFormat& format);

  int layouts_made() const { return layouts_made_; }

 private:
  std::string text_;
  TextFormat format_;
  int fonts_revision_ = 0;
  int layouts_made_ = 0;
  TextLayout layout_;
};

}  // namespace gf::engine
