#include "engine/media/shown_images.h"

namespace gf::engine {
namespace {

// As drawing walks the tree: a hidden or clear node shows neither its image nor its children.
void look_up(const Node& node, Images& images, std::int64_t game_time) {
  if (!node.visible() || node.look.alpha == 0) return;
  const bool shows_image = node.kind() == NodeKind::Quad || node.kind() == NodeKind::TextQuad ||
                           node.kind() == NodeKind::Shape;
  if (shows_image && !node.is_mask() && node.look.image != ResourceId{}) {
    images.size_shown(node.look.image, game_time - node.look.image_since);
  }
  // By index, and holding the child: finding a file for the first time runs the script VM, whose
  // collector may call finalisers that change the tree.
  for (std::size_t i = 0; i < node.children().size(); ++i) {
    const NodePtr child = node.children()[i];
    look_up(*child, images, game_time);
  }
}

}  // namespace

void look_up_shown_images(const Stage& stage, Images& images, std::int64_t game_time) {
  look_up(stage.root(), images, game_time);
}

}  // namespace gf::engine
