#pragma once

#include <filesystem>

namespace gf::engine {

// Where sound goes. Volumes run from 0 to 1. A file that cannot be played is a std::runtime_error.
class Speaker {
 public:
  virtual ~Speaker() = default;

  // Over whatever else is sounding.
  virtual void play(const std::filesystem::path& file, int times, float volume) = 0;

  // Without end, in place of the loop before it.
  virtual void loop(const std::filesystem::path& file, float volume) = 0;

  virtual void silence() = 0;
};

}  // namespace gf::engine
