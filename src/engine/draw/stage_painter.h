#pragma once

#include <cstdint>
#include <optional>

#include "engine/display/stage.h"
#include "engine/draw/image_painter.h"
#include "engine/draw/text_painter.h"
#include "engine/media/media.h"

namespace gf::engine {

// All that one frame shows.
struct Scene {
  const Stage& stage;
  std::int64_t game_time = 0;
  std::optional<TextInput::Edit> edit;
};

// Walks a stage, parents before children, and lists its triangles. Place, colour and opacity are
// handed down the tree.
class StagePainter {
 public:
  explicit StagePainter(Media& media) : images_(media.images, list_), texts_(media.fonts, list_) {}

  void paint(const Scene& scene, double pixels_per_unit);
  const DrawList& list() const { return list_; }

  // Of the last frame, on the stage: where an input method should show its candidates.
  std::optional<Point> caret_foot() const { return caret_foot_; }
  const TextPainter& texts() const { return texts_; }

 private:
  void paint_tree(const Scene& scene, const Node& node, const Transform& parent_to_stage,
                  Rgba inherited);
  void paint_children(const Scene& scene, const Node& node, const Transform& to_stage, Rgba tint);
  void paint_text(const Scene& scene, const Node& node, const Transform& to_stage, Rgba tint);

  DrawList list_;
  ImagePainter images_;
  TextPainter texts_;
  std::optional<Point> caret_foot_;
};

}  // namespace gf::engine
