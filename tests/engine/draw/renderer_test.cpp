/*
 * Draws small stages off screen and checks single pixels of the result. A test hangs nodes under
 * the root, calls draw(), which replaces the picture, and then reads it through at() or ink().
 * Both work in stage coordinates, where y grows upwards, while a bitmap counts its rows from the
 * top. Some tests also read the renderer's counters or the complaints that the media collected.
 */
#include <limits>

#include "engine/draw/color_matchers.h"
#include "engine/draw/colors.h"
#include "engine/draw/drawing_rig.h"

namespace gf::engine {
namespace {

using ::testing::ContainsRegex;
using ::testing::ElementsAre;

constexpr int kSide = 200;
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// Red at the top left, green at the top right, blue below.
Bitmap flag() {
  Bitmap bitmap({20, 20}, kBlue);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) bitmap.at(x, y) = x < 10 ? kRed : kGreen;
  }
  return bitmap;
}

struct RendererTest : ::testing::Test, testing::DrawingRig {
  // Stage and target have the same size, so one stage unit is one pixel.
  RendererTest() { stage.set_size(kSide, kSide); }

  Node& add_quad(Node& parent, const Rect& place, ResourceId image) {
    Node& node = add_node(parent, NodeKind::Quad, place);
    node.look.image = image;
    return node;
  }

  Node& add_text(const Rect& place, std::string text) {
    Node& node = add_node(root, NodeKind::TextQuad, place);
    // The handle carries the size in its third byte: 0x28 makes glyphs like 国 40 pixels wide.
    node.text = {.text = std::move(text), .font = 0x60280000};
    return node;
  }

  void draw(std::int64_t time = 0, std::optional<TextInput::Edit> edit = {}) {
    picture = renderer.capture({stage, time, std::move(edit)}, {kSide, kSide});
  }

  // In the stage's space.
  Rgba at(int x, int y) const { return picture.at(x, kSide - 1 - y); }

  // What encloses all that is not black.
  Rect ink() const {
    // The box starts inside out, so the first pixel found sets all four sides: a lone pixel at (3,
    // 4) gives {3, 4, 4, 5}. An empty picture keeps left at 200 and right at 0.
    Rect box{kSide, kSide, 0, 0};
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        if (at(x, y) == kBlack) continue;
        box = {std::min<double>(box.left, x), std::min<double>(box.bottom, y),
               std::max(box.right, x + 1.0), std::max(box.top, y + 1.0)};
      }
    }
    return box;
  }

  Node& root = stage.root();
  // The images are written before the renderer below is built, since members are initialised in
  // this order.
  ResourceId flag_image = add_image(1, flag());
  ResourceId white_image = add_image(2, Bitmap({2, 2}, kNoTint));
  Renderer renderer{media()};
  Bitmap picture;
};

TEST_F(RendererTest, HandsPlaceColourAndOpacityDownTheTree) {
  // A child's point (x, y) is first scaled to (2x, y), then turned to (-y, 2x), then moved by 100.
  // The flag at {10, 0, 30, 20} so covers x 80 to 100 and y 20 to 60, with its top edge facing
  // left.
  Node& turned = add_node(root, NodeKind::Entity, {100, 0, 150, 50});
  turned.set_rotation(90);
  turned.set_scale(Axis::X, 2);
  add_quad(turned, {10, 0, 30, 20}, flag_image);

  Node& faded = add_node(root, NodeKind::Entity, {0, 100, 50, 150});
  // Red is the lowest byte of a colour. The two alphas multiply to a quarter, so 255, 128 and 0
  // over black become 64, 32 and 0.
  faded.look = {.color = 0x0080ff, .alpha = 128};
  add_quad(faded, {0, 0, 20, 20}, white_image).look.alpha = 128;
  // Either of these two would cover the whole stage if it were drawn, and the black pixel below
  // would fail.
  add_quad(root, {0, 0, kSide, kSide}, white_image).set_visible(false);
  add_node(root, NodeKind::SpineQuad, {0, 0, kSide, kSide}).look.image = white_image;
  draw();

  EXPECT_THAT(at(85, 25), LooksLike(kRed));
  EXPECT_THAT(at(85, 55), LooksLike(kGreen));
  EXPECT_THAT(at(95, 40), LooksLike(kBlue));
  EXPECT_EQ(at(95, 15), kBlack);
  EXPECT_THAT(at(10, 110), LooksLike(Rgba{64, 32, 0, 255}));
}

TEST_F(RendererTest, KeepsTheSizeOfBordersAndOfImagesThatAreNotStretched) {
  const ResourceId framed = add_image(3, flag());
  // The left and top borders of 12 take in the flag's inner edges at 10, so those stay 10 pixels
  // from the corner. Stretched with the rest, red would reach 50 pixels far.
  media().images.set_grid(framed, {.left = 12, .top = 12, .right = 2, .bottom = 2});
  add_quad(root, {0, 100, 100, 200}, framed);
  // Across, the flag keeps its 20 pixels and is cut at the node's 15: ten red, five green. Upwards
  // it still stretches to 80.
  add_quad(root, {0, 0, 15, 80}, flag_image).look.image_x = Look::kOwnSize;
  draw();

  EXPECT_THAT(at(9, 190), LooksLike(kRed));
  EXPECT_THAT(at(10, 190), LooksLike(kGreen));
  EXPECT_THAT(at(9, 189), LooksLike(kBlue));
  EXPECT_THAT(at(99, 100), LooksLike(kBlue));

  EXPECT_THAT(at(9, 70), LooksLike(kRed));
  EXPECT_THAT(at(14, 70), LooksLike(kGreen));
  EXPECT_EQ(at(15, 70), kBlack);
}

TEST_F(RendererTest, MasksCutTheirChildrenAndTheNextSiblingOnly) {
  Node& outer = add_quad(root, {0, 0, 100, 200}, white_image);
  outer.set_mask(128);
  // Turned about its corner (100, 50), the square becomes a diamond from about x 51 to 149 and y
  // 50 to 149. It cuts the flag that follows, and the outer mask then removes what lies beyond x
  // 100. The masks themselves are not painted.
  Node& diamond = add_quad(outer, {100, 50, 170, 120}, white_image);
  diamond.set_mask(128);
  diamond.set_rotation(45);
  add_quad(outer, {0, 0, kSide, kSide}, flag_image);
  // This empty node takes the place of the outer mask's next sibling, so the quad after it is
  // drawn whole.
  add_node(root, NodeKind::Entity, {});
  add_quad(root, {180, 0, 200, 20}, white_image);
  draw();

  EXPECT_THAT(at(80, 110), LooksLike(kRed));
  EXPECT_THAT(at(80, 90), LooksLike(kBlue));
  EXPECT_EQ(at(60, 60), kBlack);
  EXPECT_EQ(at(110, 100), kBlack);
  EXPECT_EQ(at(190, 10), kNoTint);

  // A scale this large must not break drawing. With a scale of 0 the mask has no area and lets
  // nothing through, so only the quad at 180 is left.
  diamond.set_scale(Axis::X, std::numeric_limits<double>::max());
  draw();
  diamond.set_scale(Axis::X, 0);
  draw();
  EXPECT_EQ(ink().left, 180);
}

TEST_F(RendererTest, DrawsMeshesAndPlaysFrameLists) {
  Node& shape = add_node(root, NodeKind::Shape, {100, 100, 110, 110});
  shape.look.image = flag_image;
  // Each vertex has a place and a point of the image, whose second coordinate grows upwards. The
  // triangle fills the half above its diagonal. The tint halves blue, which is the third byte from
  // the right, to 128.
  shape.mesh = {{{{0, 0}, {0, 0}}, {{80, 80}, {1, 1}}, {{0, 80}, {0, 1}}}, 0xff80ffff};

  folder.write("game/framelist/0001.swf",
               R"({"rate": 10, "frames": ["0x56000002", "0x56000001"]})");
  // At a rate of 10 a frame lasts 100 ms, counted from 1050: time 1149 is still in the first, 1150
  // starts the second, and 1250 wraps round to the first.
  add_quad(root, {0, 0, 20, 20}, {0x33000001}).look.image_since = 1050;

  draw(1149);
  EXPECT_THAT(at(110, 170), LooksLike(kRed));
  EXPECT_THAT(at(105, 120), LooksLike(Rgba{0, 0, 128, 255}));
  EXPECT_EQ(at(170, 110), kBlack);
  EXPECT_EQ(at(5, 5), kNoTint);
  draw(1150);
  EXPECT_THAT(at(5, 5), LooksLike(kBlue));
  draw(1250);
  EXPECT_EQ(at(5, 5), kNoTint);
}

TEST_F(RendererTest, CentresTheStageOnATargetOfAnotherShape) {
  // The stage shrinks by half to 100 by 100 and starts at x 100. Uncut, the quad would reach from
  // 75 to 225.
  add_quad(root, {-50, -50, 250, 250}, white_image);
  const Bitmap wide = renderer.capture({stage}, {300, 100});
  for (const int x : {99, 100, 199, 200}) {
    EXPECT_EQ(wide.at(x, 50), x == 99 || x == 200 ? kBlack : kNoTint) << x;
  }
}

TEST_F(RendererTest, DrawsTextWhereItWasMeasured) {
  constexpr double kBearing = 8;
  Node& node = add_text({20, 10, 120, 190}, "国国国");
  node.text.wrap = true;
  node.text.line_space = 10;
  // Only two glyphs of 40 fit into 100, so there are two lines and the wider one is 80.
  const double height = lay_out_text(media().fonts, "国国国", {{node.text.font}, 100, 10}).height;

  const struct {
    int align;
    // Zero centres the text: 20 + (100 - 80) / 2 = 30. Digit 1 means left or top and 2 right or
    // bottom; the offset moves the text inwards from the side, to 20 + 15 = 35 or 120 - 80 - 15 =
    // 25.
    double offset, left, top;
  } cases[] = {{0x00, 0, 30, 100 + height / 2}, {0x11, 15, 35, 190}, {0x22, 15, 25, 10 + height}};
  for (const auto& each : cases) {
    node.text.align = each.align;
    node.text.align_offset = each.offset;
    draw();
    const Rect box = ink();
    // A glyph does not fill its cell, so the ink may start up to 8 pixels inside the line.
    EXPECT_NEAR(box.left, each.left + kBearing / 2, kBearing / 2) << each.align;
    EXPECT_NEAR(box.right, each.left + 80 - kBearing / 2, kBearing / 2) << each.align;
    EXPECT_NEAR(box.top, each.top - kBearing, kBearing) << each.align;
    EXPECT_NEAR(box.bottom, each.top - height + kBearing, kBearing) << each.align;
  }
}

TEST_F(RendererTest, OutlinesAndShadesTextByItsStyle) {
  Node& node = add_text({0, 0, kSide, kSide}, "jÅ国");
  draw();
  const Rect plain = ink();

  // The outline adds 3 on each side and the shadow falls 5 to the right and down, so those two
  // sides grow by 8.
  media().fonts.add_style({0x0000ff, 0x0000ff, 0x00ff00, 5, 3});
  node.text.font |= 1;
  draw();
  const Rect styled = ink();
  EXPECT_NEAR(styled.left, plain.left - 3, 1);
  EXPECT_NEAR(styled.top, plain.top + 3, 1);
  EXPECT_NEAR(styled.right, plain.right + 8, 1);
  EXPECT_NEAR(styled.bottom, plain.bottom - 8, 1);
  EXPECT_THAT(picture.pixels, ::testing::IsSupersetOf({kRed, kGreen}));
}

TEST_F(RendererTest, KeepsTheCaretOfALongLineInItsNode) {
  Node& node = add_text({50, 50, 150, 110}, "");
  node.text = {.font = 0x60280000, .align = 1, .read_only = false};
  const auto caret_after = [&](const char* text, std::size_t characters) {
    draw(0, TextInput::Edit{node.shared_from_this(), text, characters, characters});
    return renderer.painter().caret_foot().value().x;
  };
  EXPECT_EQ(caret_after("", 0), 50);
  EXPECT_EQ(at(50, 80), kNoTint);
  EXPECT_EQ(caret_after("国国国国", 1), 90);
  // Four glyphs need 160 pixels but the node has 100. The line moves left until the caret is 2
  // pixels short of the edge at 150, and what sticks out on the left is cut off.
  EXPECT_EQ(caret_after("国国国国", 4), 148);
  EXPECT_GE(ink().left, 50);
  EXPECT_EQ(ink().right, 150);
}

TEST_F(RendererTest, RepeatsNoWorkForAnUnchangedStage) {
  for (int i = 0; i < 50; ++i) add_quad(root, {0, 0, 10, 10}, flag_image);
  add_text({0, 0, kSide, kSide}, "天地天");
  for (int i = 0; i < 3; ++i) draw();
  // The quads share an image and so one call; the text takes the second. Three glyphs need two
  // uploads because one repeats.
  EXPECT_EQ(renderer.draw_calls(), 2u);
  EXPECT_EQ(renderer.painter().texts().layouts_made(), 1);
  EXPECT_EQ(renderer.painter().texts().glyph_uploads(), 2);
}

TEST_F(RendererTest, LeavesOutBadImagesAndComplainsOnce) {
  // The signature and the header chunk of a PNG take 33 bytes, so the size is still readable here
  // and only the pixels are missing.
  folder.write("game/image/0003.png", folder.read("game/image/0001.png").substr(0, 45));
  for (const std::uint32_t id : {0x56000003, 0x56000004}) add_quad(root, {0, 0, 50, 50}, {id});
  add_quad(root, {100, 100, 120, 120}, white_image);
  draw();
  draw();
  EXPECT_EQ(ink().left, 100);
  EXPECT_THAT(media().files.take_complaints(),
              ElementsAre(ContainsRegex("0x56000003 .*image/0003.png"),
                          ContainsRegex("0x56000004 .*image/0004.png.*no such file")));
}

TEST_F(RendererTest, DropsTexturesThatAreOutOfSightWhenOverBudget) {
  // With a budget of one byte, each texture is over it. The flag stays because it was used in the
  // latest frame; the white image was not.
  ImageTextures textures(media().images, 1);
  const std::size_t flag_bytes = flag().pixels.size() * sizeof(Rgba);
  textures.find(white_image);
  textures.begin_frame();
  textures.find(flag_image);
  textures.begin_frame();
  EXPECT_EQ(textures.bytes_held(), flag_bytes);
}

}  // namespace
}  // namespace gf::engine
