#pragma once

#include <unordered_map>

#include "engine/display/node.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/glyph_atlas.h"
#include "engine/text/fonts.h"
#include "engine/text/text_input.h"
#include "engine/text/text_layout.h"

namespace gf::engine {

// Turns a node's text into triangles. Glyphs are made at the size at which the window shows them,
// so text stays sharp however the stage is scaled.
class TextPainter {
 public:
  // In the node's own space.
  struct EditMarks {
    Rect caret;
    Rect under_composition;
  };

  TextPainter(Fonts& fonts, DrawList& list) : fonts_(fonts), list_(list) {}

  void begin_frame(double pixels_per_unit);

  void paint(const Node& node, const Transform& to_stage, Rgba tint);
  // A line that is too long for its node slides, to keep the caret in it.
  EditMarks paint_edited(const TextInput::Edit& edit, const Transform& to_stage, Rgba tint);

  int layouts_made() const { return layouts_made_; }
  int glyph_uploads() const { return atlas_.uploads(); }

 private:
  // One of the copies of a text that lie on each other: shadow, outline, and the letters.
  struct Layer {
    Rgba top_color;
    Rgba bottom_color;
    double outline = 0;
    double offset = 0;
  };

  struct Remembered {
    TextBlock block;
    bool drawn = false;
  };

  const TextLayout& layout_of(const Node& node, std::string_view text);
  void paint_layers(const Node& node, const TextLayout& layout, const Transform& to_stage,
                    Rgba tint);
  void paint_layer(const Node& node, const TextLayout& layout, const Transform& to_stage,
                   const Layer& layer);
  Transform glyph_to_stage(const Transform& to_stage, Point pen, double glyph_scale) const;

  Fonts& fonts_;
  DrawList& list_;
  GlyphAtlas atlas_;
  double pixels_per_unit_ = 1;
  // Of the nodes of the last frame. They may be gone: a key is never followed, and a block knows
  // which text it holds.
  std::unordered_map<const Node*, Remembered> layouts_;
  int layouts_made_ = 0;
};

}  // namespace gf::engine
