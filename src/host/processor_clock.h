#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>

namespace gf::host {

// The processor time that this process has used. Asking the system for it costs as much as dozens
// of script calls, and the profilers ask at every call. So the system is asked at most once in a
// short while, and in between the process is taken to have run all the time.
class ProcessorClock {
 public:
  // Never goes back.
  double seconds() {
    const auto now = std::chrono::steady_clock::now();
    if (now - asked_at_ > kLongestGuess) {
      asked_at_ = now;
      answer_ = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    }
    latest_ = std::max(latest_, answer_ + std::chrono::duration<double>(now - asked_at_).count());
    return latest_;
  }

 private:
  static constexpr std::chrono::microseconds kLongestGuess{100};

  std::chrono::steady_clock::time_point asked_at_;
  double answer_ = 0;
  double latest_ = 0;
};

}  // namespace gf::host
