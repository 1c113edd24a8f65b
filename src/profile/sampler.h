#pragma once

#include <unordered_map>

#include "engine/clock.h"
#include "profile/pins.h"
#include "profile/samples.h"
#include "script/debug_hook.h"

namespace gf::profile {

// Notes the running line every so many instructions, in every coroutine, as long as it lives.
class Sampler : private script::HookTool {
 public:
  struct Pace {
    int instructions;  // between two samples
    // By how much that may vary. At a fixed pace, a loop whose length divides it would be caught on
    // the same line every time.
    int variation;
  };

  // With a clock, each sample is also charged the processor time since the one before.
  Sampler(script::State state, Pace pace, const engine::Clock* clock);

  const Samples& samples() const { return samples_; }

 private:
  void on_count(const script::HookEvent& event) override;
  SampledFunction& running_function(const script::HookEvent& event);

  Samples samples_;
  std::unordered_map<const void*, std::size_t> places_;  // in samples_, by code
  Pins pins_;
  const engine::Clock* clock_;
  script::HookSubscription subscription_;
  double last_sample_time_;
};

}  // namespace gf::profile
