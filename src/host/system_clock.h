#pragma once

#include <chrono>
#include <ctime>
#include <optional>

#include "engine/clock.h"
#include "host/processor_clock.h"

namespace gf::host {

// The real clocks. With a frame time, game time moves by exactly that before each frame instead.
class SystemClock : public engine::Clock {
 public:
  explicit SystemClock(std::optional<std::int64_t> frame_time) : frame_time_(frame_time) {}

  void begin_frame() override { ++frames_; }

  std::int64_t game_time() const override {
    if (frame_time_) return frames_ * *frame_time_;
    return (std::chrono::steady_clock::now() - start_) / std::chrono::milliseconds(1);
  }

  double processor_seconds() const override { return processor_.seconds(); }

  std::int64_t wall_seconds() const override { return std::time(nullptr); }

 private:
  std::optional<std::int64_t> frame_time_;
  std::int64_t frames_ = 0;
  mutable ProcessorClock processor_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace gf::host
