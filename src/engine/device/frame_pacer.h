#pragma once

#include <algorithm>
#include <chrono>

namespace gf::engine {

// Spaces frames evenly. Time that a slow frame has lost is not made up for with a burst.
class FramePacer {
 public:
  using Time = std::chrono::steady_clock::time_point;

  // When the frame after the one that ends `now` may begin.
  Time next_start(Time now, int frames_a_second) {
    start_ = std::max(now, start_ + Time::duration(std::chrono::seconds(1)) / frames_a_second);
    return start_;
  }

 private:
  Time start_;
};

}  // namespace gf::engine
