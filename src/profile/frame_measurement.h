#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "profile/sampler.h"

namespace gf::profile {

// What watches one frame, in one of the modes of GF.PROFILE_MODE.
class FrameMeasurement {
 public:
  static std::unique_ptr<FrameMeasurement> start(script::State state, std::string_view mode,
                                                 Sampler::Pace pace);
  virtual ~FrameMeasurement() = default;

  virtual std::string_view file_extension() const = 0;

  // Answers the contents of the frame's file. Called once.
  virtual std::string finish(script::State state) = 0;
};

}  // namespace gf::profile
