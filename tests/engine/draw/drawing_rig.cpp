/*
 * Builds the files and nodes that drawing tests put on a stage.
 */
#include "engine/draw/drawing_rig.h"

namespace gf::testing {

using namespace engine;

DrawingRig::DrawingRig() : test(folder.write_project("game", "")) {}

ResourceId DrawingRig::add_image(std::uint16_t number, const Bitmap& bitmap) const {
  std::filesystem::create_directories(folder / "game/image");
  // Number 1 becomes 0001.png and the id 0x56000001, so file and id stay in step.
  write_png(bitmap, folder / fmt::format("game/image/{:04x}.png", number));
  return {0x56000000u | number};
}

Node& DrawingRig::add_node(Node& parent, NodeKind kind, const Rect& place) {
  const NodePtr node = make_node(kind);
  node->set_anchor(0);
  const auto lay = [&](Axis axis, double low, double high) {
    // The pivot goes to the low end first, so low and high place the node by its corner.
    node->change_span(axis, &Span::set_pivot, 0);
    node->change_span(axis, &Span::set_low, low);
    node->change_span(axis, &Span::set_high, high);
  };
  lay(Axis::X, place.left, place.right);
  lay(Axis::Y, place.bottom, place.top);
  parent.add_child(node);
  return *node;
}

}  // namespace gf::testing
