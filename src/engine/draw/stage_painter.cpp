/*
 * Walks the node tree depth first, multiplying transforms and tints on the way down, and passes
 * each node to the image or text painter by its kind. Both painters append to the same list, so
 * the order of the walk is the order of drawing, and later nodes cover earlier ones. The text
 * being edited takes a separate path, which adds its marks and records where the caret stands.
 */
#include "engine/draw/stage_painter.h"

#include "engine/draw/colors.h"

namespace gf::engine {
namespace {

constexpr std::int64_t kCaretBlinkMs = 1000;

}  // namespace

void StagePainter::paint(const Scene& scene, double pixels_per_unit) {
  // Emptied before the painters start their frame, as that may free textures to which the old
  // batches point.
  list_.clear();
  caret_foot_.reset();
  images_.begin_frame(scene.game_time);
  texts_.begin_frame(pixels_per_unit);
  paint_tree(scene, scene.stage.root(), {}, kNoTint);
}

void StagePainter::paint_tree(const Scene& scene, const Node& node,
                              const Transform& parent_to_stage, Rgba inherited) {
  // Skips the whole subtree, not just this node.
  if (!node.visible() || node.look.alpha == 0) return;
  const Transform to_stage = parent_to_stage * node.to_parent();
  const Rgba tint = inherited * to_rgba(node.look.color, node.look.alpha);

  if (node.is_mask()) {
    // A mask draws nothing itself; its box clips its children until this block is left.
    const DrawList::Clip clip(list_, to_stage, node.width(), node.height());
    return paint_children(scene, node, to_stage, tint);
  }
  if (node.kind() == NodeKind::Quad) {
    images_.paint_image(node, to_stage, tint);
  } else if (node.kind() == NodeKind::Shape) {
    images_.paint_mesh(node, to_stage, tint);
  } else if (node.kind() == NodeKind::TextQuad) {
    // The node's colour is its text's, and leaves the image behind the text as it is.
    images_.paint_image(node, to_stage, inherited * to_rgba(kWhite, node.look.alpha));
    paint_text(scene, node, to_stage, tint);
  }
  paint_children(scene, node, to_stage, tint);
}

// By index, and holding the child: finding a file for the first time runs the script VM, whose
// collector may call finalisers that change the tree.
void StagePainter::paint_children(const Scene& scene, const Node& node, const Transform& to_stage,
                                  Rgba tint) {
  for (std::size_t i = 0; i < node.children().size(); ++i) {
    const NodePtr child = node.children()[i];
    // Made anew for each child, so one child's mask does not clip the next.
    std::optional<DrawList::Clip> clip;
    if (const Node* mask = node.mask_of_child(i)) {
      clip.emplace(list_, to_stage * mask->to_parent(), mask->width(), mask->height());
    }
    paint_tree(scene, *child, to_stage, tint);
  }
}

void StagePainter::paint_text(const Scene& scene, const Node& node, const Transform& to_stage,
                              Rgba tint) {
  std::optional<DrawList::Clip> clip;
  if (!node.text.read_only) clip.emplace(list_, to_stage, node.width(), node.height());
  // At most one node, matched by address, is drawn with the edit's text instead of its own.
  if (!scene.edit || scene.edit->node.get() != &node) return texts_.paint(node, to_stage, tint);

  const TextPainter::EditMarks marks = texts_.paint_edited(*scene.edit, to_stage, tint);
  images_.paint_plain(marks.under_composition, to_stage, tint);
  // The caret shows for the first 500 ms of each 1000 of game time.
  if (scene.game_time % kCaretBlinkMs < kCaretBlinkMs / 2) {
    images_.paint_plain(marks.caret, to_stage, tint);
  }
  // Recorded even while the caret is blinked off, so the place stays steady.
  caret_foot_ = to_stage.apply({marks.caret.left, marks.caret.bottom});
}

}  // namespace gf::engine
