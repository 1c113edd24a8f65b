#pragma once

#include <cstdint>

namespace gf::engine {

// All the time there is. Nothing below the host reads a real clock, so tests can set this one.
class Clock {
 public:
  virtual ~Clock() = default;

  virtual void begin_frame() = 0;
  virtual std::int64_t game_time() const = 0;     // milliseconds
  virtual double processor_seconds() const = 0;   // used by this process
  virtual std::int64_t wall_seconds() const = 0;  // since the epoch
};

}  // namespace gf::engine
