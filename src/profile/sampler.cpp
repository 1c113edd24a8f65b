/*
 * Collects samples while a frame runs. At each count event `on_count` looks up the running
 * function's record, adds a hit to the current line and, if there is a clock, adds time as well.
 * Records are found by the identity of the code.
 */
#include "profile/sampler.h"

namespace gf::profile {
namespace {

// The VM's short form of a long path has lost its beginning.
std::string file_of(const script::HookEvent& event) {
  const std::string_view chunk_name = event.definition().chunk_name;
  return chunk_name.starts_with('@') ? std::string(chunk_name.substr(1)) : event.short_source();
}

}  // namespace

Sampler::Sampler(script::State state, Pace pace, const engine::Clock* clock)
    : pins_(state),
      clock_(clock),
      subscription_(state, *this, {.instructions = pace.instructions, .variation = pace.variation}),
      last_sample_time_(clock != nullptr ? clock->processor_seconds() : 0) {}

void Sampler::on_count(const script::HookEvent& event) {
  SampledFunction& function = running_function(event);
  ++function.samples_by_line[event.line()];
  if (clock_ == nullptr) return;
  const double now = clock_->processor_seconds();
  // The whole time since the previous sample goes to the function running now: samples at 1.000
  // and 1.004 add 0.004 seconds.
  function.seconds += now - std::exchange(last_sample_time_, now);
}

SampledFunction& Sampler::running_function(const script::HookEvent& event) {
  if (const auto known = places_.find(event.code_identity()); known != places_.end()) {
    return samples_[known->second];
  }
  // Pinned at its first sample, so that its address cannot pass to another function while samples
  // are kept.
  pins_.add(event.function());
  SampledFunction& function = samples_.emplace_back();
  const char* name = event.call_site_name();
  function.file = file_of(event);
  // The name comes from the call site of the first sample and is not updated later.
  function.name = name != nullptr ? name : "anonymous";
  function.line_defined = event.definition().first_line;
  // An index stays right when the list of samples grows.
  places_.emplace(event.code_identity(), samples_.size() - 1);
  return function;
}

}  // namespace gf::profile
