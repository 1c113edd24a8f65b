/*
 * Checks which start time the pacer gives each frame at 50 frames a second.
 */
#include "engine/device/frame_pacer.h"

#include <gtest/gtest.h>

namespace gf::engine {
namespace {

using namespace std::chrono_literals;

TEST(FramePacer, KeepsItsBeatAndDoesNotRushAfterASlowFrame) {
  FramePacer pacer;
  const FramePacer::Time start(1h);
  EXPECT_EQ(pacer.next_start(start, 50), start);
  EXPECT_EQ(pacer.next_start(start + 3ms, 50), start + 20ms);
  EXPECT_EQ(pacer.next_start(start + 37ms, 50), start + 40ms);
  EXPECT_EQ(pacer.next_start(start + 500ms, 50), start + 500ms);
  // Beats missed during the slow frame are dropped: 501 waits for 520.
  EXPECT_EQ(pacer.next_start(start + 501ms, 50), start + 520ms);
}

}  // namespace
}  // namespace gf::engine
