/*
 * Measures drawing through a Renderer without a window of its own making: the time of a full frame
 * against drawing again from a ready buffer, the draw calls of one frame, and the text work that
 * repeated frames cause. The quad targets share QuadScene, which draws once when built, so timing
 * starts after that first frame.
 */
#include <GLES2/gl2.h>

#include "engine/draw/drawing_rig.h"
#include "harness/targets.h"

namespace gf::bench {
namespace {

using namespace engine;

constexpr int kQuads = 2000;
constexpr int kQuadSide = 32;
constexpr int kColumns = 50;
constexpr PixelSize kTarget{1280, 720};

// Quads of one image, which together cover the stage about twice.
struct QuadScene : testing::DrawingRig {
  QuadScene() {
    const ResourceId image = add_image(1, Bitmap({kQuadSide, kQuadSide}, {200, 120, 40, 200}));
    for (int i = 0; i < kQuads; ++i) {
      // The operators run from left to right, and the division is of integers. Quad 51 is in
      // column 1 of row 1, so its left is 25 and its bottom 17. Both steps are shorter than the
      // side of 32, so neighbours overlap.
      const double left = i % kColumns * 25;
      const double bottom = i / kColumns * 17;
      add_node(stage.root(), NodeKind::Quad, {left, bottom, left + kQuadSide, bottom + kQuadSide})
          .look.image = image;
    }
    // Gives draw_again a frame to repeat and draw_calls a frame to count, and keeps first-time
    // work out of the timed loops.
    draw_frame();
  }

  void draw_frame() {
    renderer.draw({stage}, kTarget);
    // Waits until the drawing is complete; otherwise the time could cover little more than queuing
    // the commands.
    glFinish();
  }

  Renderer renderer{media()};
};

void whole_frame(benchmark::State& state) {
  QuadScene scene;
  for (auto _ : state) scene.draw_frame();
}

void ready_buffer(benchmark::State& state) {
  QuadScene scene;
  const Viewport viewport(scene.stage, kTarget);
  for (auto _ : state) {
    scene.renderer.draw_again(viewport);
    glFinish();
  }
}

double draw_calls() {
  return static_cast<double>(QuadScene().renderer.draw_calls());
}

double repeated_text_work() {
  testing::DrawingRig rig;
  for (int i = 0; i < 20; ++i) {
    rig.add_node(rig.stage.root(), NodeKind::TextQuad, {0, i * 36.0, 400, i * 36.0 + 36}).text = {
        .text = fmt::format("第 {} 行：天地玄黄，宇宙洪荒。The quick brown fox.", i), .wrap = true};
  }
  Renderer renderer(rig.media());
  const auto work_after = [&](int frames) {
    for (int i = 0; i < frames; ++i) renderer.draw({rig.stage}, kTarget);
    return renderer.painter().texts().layouts_made() + renderer.painter().texts().glyph_uploads();
  };
  // The total after the first frame is taken away, so only what the next 100 frames add is
  // counted. Totals of 60 and then 60 give 0, which is the limit.
  const int first_frame = work_after(1);
  return work_after(100) - first_frame;
}

const Ratio kFrame("screen: a frame of 2,000 quads / their triangles from a ready vertex buffer",
                   whole_frame, ready_buffer, 1.2);
const Figure kDrawCalls("screen: draw calls for 2,000 quads of one image", draw_calls, 1);
const Figure kText("screen: layouts and uploads in 100 frames of unchanged text",
                   repeated_text_work, 0);

}  // namespace
}  // namespace gf::bench
