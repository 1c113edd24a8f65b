#pragma once

#include <cstdint>

namespace gf::engine {

// Keeps one of SDL's subsystems running. Throws std::runtime_error when it does not start.
class SdlSubsystem {
 public:
  explicit SdlSubsystem(std::uint32_t flag);
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;
  ~SdlSubsystem();

 private:
  std::uint32_t flag_;
};

}  // namespace gf::engine
