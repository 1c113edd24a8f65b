#pragma once

#include "engine/device/window.h"
#include "engine/draw/renderer.h"
#include "support/test_host.h"

namespace gf::testing {

// A real graphics context without a display, and an empty project to draw.
struct DrawingRig {
  DrawingRig();

  // Gives the project an image file with that number in its image folder.
  engine::ResourceId add_image(std::uint16_t number, const engine::Bitmap& bitmap) const;

  // A node whose bottom-left corner, which is its pivot, lies at that place of its parent.
  static engine::Node& add_node(engine::Node& parent, engine::NodeKind kind,
                                const engine::Rect& place);

  engine::Media& media() { return test.host.session().engine().media(); }

  engine::Window window{engine::Window::Kind::Offscreen, {1280, 720}};
  TempDir folder;
  TestHost test;
  engine::Stage stage;
};

}  // namespace gf::testing
