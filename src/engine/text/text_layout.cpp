/*
 * Turns UTF-8 text into lines of placed glyphs and finds where a caret stands in them. Each
 * paragraph between line feeds is placed as one long line, cut to the wrap width, and each piece
 * is shifted back to start at zero. Indices count decoded characters, not bytes, and rise from
 * line to line, which lets place_before use a binary search. TextBlock lays out again only when
 * its inputs change.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <span>

#include "engine/text/fonts.h"
#include "engine/text/line_breaks.h"
#include "engine/text/utf8.h"

namespace gf::engine {
namespace {

constexpr int kSpacesInTab = 4;
// A width that was measured may come back a little smaller, after a trip through anchors.
constexpr double kWidthTolerance = 0.01;

// A character of a paragraph, placed as if the paragraph were one line.
struct Cell {
  char32_t written;
  Glyph glyph;
  double x;
  std::size_t index;

  double end() const { return x + glyph.advance; }
};

using Cells = std::span<const Cell>;

bool is_invisible(char32_t character) {
  constexpr char32_t kByteOrderMark = 0xfeff;
  return (character < U' ' && character != U'\t') || character == kByteOrderMark;
}

std::vector<Cell> place(Fonts& fonts, FontHandle font, std::u32string_view paragraph,
                        std::size_t first_index) {
  std::vector<Cell> cells;
  double pen = 0;
  Glyph previous;
  for (std::size_t i = 0; i < paragraph.size(); ++i) {
    const char32_t character = paragraph[i];
    if (is_invisible(character)) continue;
    // What is_space accepts is drawn as a plain space, but the cell keeps the character as written
    // for the line-breaking rules.
    Glyph glyph = fonts.glyph(font, is_space(character) ? U' ' : character);
    if (character == U'\t') glyph.advance *= kSpacesInTab;
    if (glyph.face != nullptr && glyph.face == previous.face) {
      pen += glyph.face->kerning(previous.character, glyph.character, font.size());
    }
    // The index counts skipped characters too, so it still matches the text after one.
    cells.push_back({character, glyph, pen, first_index + i});
    pen += glyph.advance;
    previous = glyph;
  }
  return cells;
}

// At least one, so that every line makes headway.
std::size_t count_that_fit(Cells cells, double width) {
  // Cells keep their x in the whole paragraph, so the limit starts from the first cell: at x 120
  // with a width of 100 it is 220.01. Spaces fit even past it, so they hang at the end of a line
  // instead of opening the next.
  const double limit = cells.front().x + width + kWidthTolerance;
  std::size_t count = 1;
  while (count < cells.size() && (cells[count].end() <= limit || is_space(cells[count].written))) {
    ++count;
  }
  return count;
}

std::size_t first_line_length(Cells cells, double width) {
  const std::size_t fitting = count_that_fit(cells, width);
  if (fitting == cells.size()) return fitting;
  for (std::size_t length = fitting; length > 0; --length) {
    // cells[length] would open the next line; it exists because fitting is below cells.size()
    // here.
    if (can_break_between(cells[length - 1].written, cells[length].written)) return length;
  }
  // One word is wider than the line. It is cut, but not ahead of its punctuation if that can be
  // helped.
  for (std::size_t length = fitting; length > 0; --length) {
    if (!cannot_start_line(cells[length].written) && !is_space(cells[length].written))
      return length;
  }
  return fitting;
}

Cells without_trailing_spaces(Cells cells) {
  while (!cells.empty() && is_space(cells.back().written)) cells = cells.first(cells.size() - 1);
  return cells;
}

TextLine make_line(Cells cells, std::size_t first_index) {
  TextLine line{.first_index = first_index};
  for (const Cell& cell : cells) {
    line.glyphs.push_back(
        {cell.glyph.face, cell.glyph.character, cell.x - cells.front().x, cell.index});
    line.width = cell.end() - cells.front().x;
  }
  return line;
}

void add_paragraph(std::vector<TextLine>& lines, Cells cells, std::size_t first_index,
                   double wrap_width) {
  // The last piece, or an empty paragraph, is added after the loop with its trailing spaces kept;
  // only lines ended by wrapping lose theirs.
  while (wrap_width > 0 && !cells.empty()) {
    const std::size_t length = first_line_length(cells, wrap_width);
    if (length == cells.size()) break;
    lines.push_back(make_line(without_trailing_spaces(cells.first(length)), first_index));
    cells = cells.subspan(length);
    first_index = cells.front().index;
  }
  lines.push_back(make_line(cells, first_index));
}

}  // namespace

TextLayout lay_out_text(Fonts& fonts, std::string_view text, const TextFormat& format) {
  TextLayout layout;
  if (text.empty()) return layout;

  const std::u32string decoded = decode_utf8(text);
  const std::u32string_view characters = decoded;
  // The bound is inclusive so that a final line feed yields an empty last line: for one letter and
  // a line feed, start goes 0, 2, 3.
  for (std::size_t start = 0; start <= characters.size();) {
    const std::size_t end = std::min(characters.find(U'\n', start), characters.size());
    const std::vector<Cell> cells =
        place(fonts, format.font, characters.substr(start, end - start), start);
    add_paragraph(layout.lines, cells, start, format.wrap_width);
    start = end + 1;
  }

  const Typeface::Heights heights = fonts.heights(format.font);
  layout.ascent = heights.ascent;
  layout.line_height = heights.line;
  layout.line_step = std::max(0.0, heights.line + format.line_space);
  layout.height = heights.line + layout.line_step * static_cast<double>(layout.lines.size() - 1);
  for (const TextLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
  return layout;
}

TextPlace place_before(const TextLayout& layout, std::size_t index) {
  const auto next_line = std::ranges::upper_bound(layout.lines, index, {}, &TextLine::first_index);
  // The first line starts at index 0, so there is a line to step back to. With lines starting at 0
  // and 6, index 6 falls on the second; index 5, if a trimmed space, stands at the first line's
  // width.
  const TextLine& line = next_line[-1];
  const auto glyph = std::ranges::lower_bound(line.glyphs, index, {}, &PlacedGlyph::index);
  return {static_cast<std::size_t>(&line - layout.lines.data()),
          glyph == line.glyphs.end() ? line.width : glyph->x};
}

const TextLayout& TextBlock::layout(Fonts& fonts, std::string_view text, const TextFormat& format) {
  if (text != text_ || format != format_ || fonts.revision() != fonts_revision_) {
    layout_ = lay_out_text(fonts, text, format);
    text_ = text;
    format_ = format;
    fonts_revision_ = fonts.revision();
    ++layouts_made_;
  }
  return layout_;
}

double TextBlock::measure(Fonts& fonts, std::string_view text, const TextFormat& format) {
  const TextLayout& set = layout(fonts, text, format);
  return format.wrap_width > 0 ? set.height : set.width;
}

}  // namespace gf::engine
