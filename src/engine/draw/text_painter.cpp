/*
 * Lays out each node's text, finds where the pen starts on each line, and lists a quad per visible
 * glyph for the shadow, the outline and the letters in turn. Layouts are remembered by node from
 * one frame to the next, and glyph pictures come from the atlas. Positions are in node units with
 * y pointing up, while glyphs are made in window pixels and scaled back. begin_frame must run
 * first, since it sets that scale.
 */
#include "engine/draw/text_painter.h"

#include <cmath>

#include "engine/draw/colors.h"

namespace gf::engine {
namespace {

constexpr double kLargestGlyph = 512;  // pixels; larger ones are stretched
constexpr double kThickestOutline = 128;
// In node units: the caret's width and the underline's height.
constexpr double kMarkThickness = 2;

// A digit of a node's `align`: the low one across, the high one down.
enum Alignment { kCentre = 0, kStart = 1, kEnd = 2 };

// With 100 to spare and an offset of 5, the start gives 5, the end 95 and the centre 55. Any other
// digit centres too. Text wider than its node has negative room, and then hangs over both sides
// when centred.
double aligned(int digit, double spare_room, double offset) {
  if (digit == kStart) return offset;
  if (digit == kEnd) return spare_room - offset;
  return spare_room / 2 + offset;
}

// Where the pen is at the start of a line.
Point line_start(const Node& node, const TextLayout& layout, std::size_t line) {
  // An align of 0x12 puts text at the right and the top. The result is on the baseline: in a node
  // 40 high, a centred layout 20 high with an ascent of 15 starts at 40 - 10 - 15 = 15.
  const TextContent& text = node.text;
  const double left =
      aligned(text.align & 0xf, node.width() - layout.lines[line].width, text.align_offset);
  const double above = aligned(text.align >> 4 & 0xf, node.height() - layout.height, 0);
  return {left,
          node.height() - above - layout.ascent - layout.line_step * static_cast<double>(line)};
}

// Where the pen is before the character with that index.
Point pen_before(const Node& node, const TextLayout& layout, std::size_t index) {
  const TextPlace place = place_before(layout, index);
  const Point start = line_start(node, layout, place.line);
  return {start.x + place.x, start.y};
}

}  // namespace

void TextPainter::begin_frame(double pixels_per_unit) {
  pixels_per_unit_ = pixels_per_unit;
  atlas_.begin_frame();
  // Drops layouts that the last frame did not draw. This must precede the reset of the flags, or
  // all would go.
  std::erase_if(layouts_, [](const auto& entry) { return !entry.second.drawn; });
  for (auto& [node, remembered] : layouts_) remembered.drawn = false;
}

void TextPainter::paint(const Node& node, const Transform& to_stage, Rgba tint) {
  if (!node.text.text.empty()) paint_layers(node, layout_of(node, node.text.text), to_stage, tint);
}

TextPainter::EditMarks TextPainter::paint_edited(const TextInput::Edit& edit,
                                                 const Transform& to_stage, Rgba tint) {
  const Node& node = *edit.node;
  // An empty text has no line to put the caret on.
  const TextLayout& layout = layout_of(node, edit.shown.empty() ? " " : edit.shown);
  const Point caret = pen_before(node, layout, edit.caret);
  const Point composition = pen_before(node, layout, edit.composition_start);
  // In a node 100 wide, a caret at 130 is held at 98, so the text slides by -32; a caret at -5
  // slides it by 5. A caret already inside gives 0.
  const double slide = std::max(0.0, std::min(caret.x, node.width() - kMarkThickness)) - caret.x;
  paint_layers(node, layout, to_stage * Transform{.dx = slide}, tint);

  const double top = caret.y + layout.ascent;
  const double bottom = top - layout.line_height;
  const double x = caret.x + slide;
  // A composition that began on an earlier line is underlined from the left edge, on the caret's
  // line only.
  const double composition_left = composition.y == caret.y ? composition.x + slide : 0;
  return {.caret = {x, bottom, x + kMarkThickness, top},
          .under_composition = {composition_left, bottom, x, bottom + kMarkThickness}};
}

const TextLayout& TextPainter::layout_of(const Node& node, std::string_view text) {
  Remembered& remembered = layouts_[&node];
  remembered.drawn = true;
  // The block may reuse its layout, so the difference in its own count tells whether one was
  // really made.
  const int before = remembered.block.layouts_made();
  const TextLayout& layout = remembered.block.layout(
      fonts_, text, {{node.text.font}, node.text.wrap ? node.width() : 0, node.text.line_space});
  layouts_made_ += remembered.block.layouts_made() - before;
  return layout;
}

void TextPainter::paint_layers(const Node& node, const TextLayout& layout,
                               const Transform& to_stage, Rgba tint) {
  const FontStyle style = fonts_.style({node.text.font});
  // Shadow and outline take the text's opacity, so they fade with it.
  const Rgba dark = to_rgba(style.shadow_color, tint.alpha);
  if (const double offset = style.shadow_distance(); offset > 0) {
    // The shadow has the outline's thickness too, so it matches the outlined letters. Layers are
    // listed from back to front.
    paint_layer(node, layout, to_stage, {dark, dark, style.outline, offset});
  }
  if (style.outline > 0) paint_layer(node, layout, to_stage, {dark, dark, style.outline});
  paint_layer(node, layout, to_stage,
              {tint * to_rgba(style.top_color), tint * to_rgba(style.bottom_color)});
}

void TextPainter::paint_layer(const Node& node, const TextLayout& layout, const Transform& to_stage,
                              const Layer& layer) {
  const int font_size = FontHandle{node.text.font}.size();
  // A font of 20 at 1.5 pixels per unit is made at 30 pixels and scaled by 1 / 1.5. One of 400 at
  // 2 would need 800, so it is made at 512 and scaled by 400 / 512, which still covers 400 units.
  const double size = std::clamp(std::round(font_size * pixels_per_unit_), 1.0, kLargestGlyph);
  const double glyph_scale = size < kLargestGlyph ? 1 / pixels_per_unit_ : font_size / size;
  // Scaled like the glyph, then rounded up so that a thin outline does not vanish: 1 on a font of
  // 20 made at 30 gives 1.5, hence 2.
  const auto outline =
      static_cast<int>(std::min(std::ceil(layer.outline * size / font_size), kThickestOutline));

  for (std::size_t line = 0; line < layout.lines.size(); ++line) {
    const Point start = line_start(node, layout, line);
    for (const PlacedGlyph& glyph : layout.lines[line].glyphs) {
      if (glyph.face == nullptr) continue;
      const GlyphAtlas::Entry& entry =
          atlas_.find({glyph.face, glyph.character, static_cast<int>(size), outline});
      if (entry.texture == nullptr) continue;
      // A positive offset moves the layer right and down.
      const Point pen{start.x + glyph.x + layer.offset, start.y - layer.offset};
      list_.add_quad(entry.texture, glyph_to_stage(to_stage, pen, glyph_scale), entry.from_pen,
                     entry.source, layer.top_color, layer.bottom_color);
    }
  }
}

// Text that is neither scaled nor turned is put on whole pixels, where it is sharpest.
Transform TextPainter::glyph_to_stage(const Transform& to_stage, Point pen,
                                      double glyph_scale) const {
  Transform map = to_stage * Transform{glyph_scale, 0, pen.x, 0, glyph_scale, pen.y};
  // Only the origin is rounded: at 1.5 pixels per unit, 10.5 is pixel 15.75, which becomes 16, or
  // about 10.67 units.
  if (to_stage.xx == 1 && to_stage.yy == 1 && to_stage.xy == 0 && to_stage.yx == 0) {
    map.dx = std::floor(map.dx * pixels_per_unit_ + 0.5) / pixels_per_unit_;
    map.dy = std::floor(map.dy * pixels_per_unit_ + 0.5) / pixels_per_unit_;
  }
  return map;
}

}  // namespace gf::engine
