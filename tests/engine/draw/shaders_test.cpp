/*
 * Runs pairs of shaders on real textures and compares the pixels with values worked out by hand.
 * shade() covers clip space with one quad and draws into a bitmap of the image's size, so each
 * texel lands on its own pixel. On that rest the tests of colours, of the order of transforms and
 * of the blur's weights. The last test checks what a broken shader file does.
 */
#include "engine/draw/color_matchers.h"
#include "engine/draw/drawing_rig.h"

namespace gf::engine {
namespace {

using namespace shaders;

struct ShadersTest : ::testing::Test, testing::DrawingRig {
  // The image through a pair of shaders, over the whole of clip space and pixel for pixel.
  Bitmap shade(ResourceId vertex_shader, ResourceId fragment_shader, const Bitmap& image,
               Rgba color = {}, const Transform& projection = {}, const Transform& view = {}) {
    return draw_to_bitmap(image.size, [&] {
      const Texture texture(image);
      DrawList list;
      list.add_quad(&texture, {}, {-1, -1, 1, 1}, kWholeTexture, color, color);
      const ShaderProgram program(media().files, vertex_shader, fragment_shader);
      program.use(projection, view);
      VertexBuffer buffer;
      buffer.fill(list.vertices());
      buffer.draw_triangles(0, list.vertices().size());
    });
  }
};

TEST_F(ShadersTest, ColourATexel) {
  // Tinting multiplies: 200 * 128 / 255 is 100. Adding stops at 255, as for 200 + 99, but still
  // multiplies alpha. Greyscale weighs red, green and blue as 54, 182 and 18 of 255, keeps alpha
  // and ignores the colour given. A blur leaves a single texel as it is, since its weights sum to
  // one.
  const struct {
    ResourceId vertex_shader, fragment_shader;
    Rgba texel, color, result;
  } cases[] = {
      {kProjectedVertices, kTint, {10, 90, 200, 77}, {255, 255, 255, 255}, {10, 90, 200, 77}},
      {kProjectedVertices, kTint, {200, 90, 200, 200}, {128, 0, 255, 128}, {100, 0, 200, 100}},
      {kProjectedVertices, kAddColor, {10, 90, 200, 77}, {0, 0, 0, 255}, {10, 90, 200, 77}},
      {kProjectedVertices, kAddColor, {10, 90, 200, 200}, {40, 50, 99, 128}, {50, 140, 255, 100}},
      {kProjectedVertices, kGreyscale, {255, 0, 0, 77}, {0, 9, 0, 9}, {54, 54, 54, 77}},
      {kClipSpaceVertices, kGreyscale, {0, 255, 0, 255}, {}, {182, 182, 182, 255}},
      {kClipSpaceVertices, kGreyscale, {0, 0, 255, 255}, {}, {18, 18, 18, 255}},
      {kProjectedVertices, kHorizontalBlur, {10, 90, 200, 77}, {}, {10, 90, 200, 77}},
      {kProjectedVertices, kVerticalBlur, {10, 90, 200, 77}, {}, {10, 90, 200, 77}},
  };
  for (const auto& each : cases) {
    const Bitmap image({1, 1}, each.texel);
    EXPECT_THAT(shade(each.vertex_shader, each.fragment_shader, image, each.color).at(0, 0),
                LooksLike(each.result))
        << "case " << &each - cases;
  }
}

TEST_F(ShadersTest, ApplyTheViewBeforeTheProjection) {
  const Rgba white{255, 255, 255, 255};
  const Bitmap drawn =
      shade(kProjectedVertices, kTint, Bitmap({8, 1}, white), white, {.xx = 0.25}, {.dx = 2});
  for (int x = 0; x < 8; ++x) EXPECT_EQ(drawn.at(x, 0) == white, x == 5 || x == 6) << x;
}

TEST_F(ShadersTest, BlurSpreadsAPointAlongOneAxis) {
  // At this size the samples lie exactly one pixel apart across, and three down.
  Bitmap point({500, 1250});
  point.at(100, 100) = {200, 200, 200, 200};
  const Bitmap across = shade(kClipSpaceVertices, kHorizontalBlur, point);
  const Bitmap down = shade(kClipSpaceVertices, kVerticalBlur, point);

  // The shares add up to the point's 200, so the blur spreads light without adding any. The zeros
  // show that it ends after three samples.
  const std::uint8_t shares[] = {0, 20, 30, 30, 40, 30, 30, 20, 0};
  for (int step = -4; step <= 4; ++step) {
    const std::uint8_t share = shares[step + 4];
    EXPECT_THAT(across.at(100 + step, 100), LooksLike(Rgba{share, share, share, share})) << step;
    EXPECT_THAT(down.at(100, 100 + 3 * step), LooksLike(Rgba{share, share, share, share})) << step;
  }
  // Pixels beside the axis stay empty.
  EXPECT_THAT(across.at(100, 103), LooksLike(Rgba{}));
  EXPECT_THAT(down.at(101, 100), LooksLike(Rgba{}));
}

TEST_F(ShadersTest, AProjectsOwnThatDoesNotCompileIsNamed) {
  // This file takes the place of shader 0xd8000002. Shaders are compiled when the renderer is
  // built, so the constructor throws before anything is drawn.
  folder.write("game/shader/0002.lua", "void main() { nonsense }");
  EXPECT_THAT([&] { const Renderer renderer(media()); },
              ::testing::ThrowsMessage<std::runtime_error>(
                  ::testing::ContainsRegex("0xd8000002 .*game/shader/0002.lua.*error")));
}

}  // namespace
}  // namespace gf::engine
