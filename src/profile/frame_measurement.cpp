/*
 * Turns a mode's name into an object that watches from its construction until `finish` gives the
 * file's contents. Two modes share the sampler and answer text; any other name leads to the
 * tracer, which answers binary data.
 */
#include "profile/frame_measurement.h"

#include "engine/engine.h"
#include "profile/tracer.h"

namespace gf::profile {
namespace {

using script::State;

// The two sampling modes differ in the clock, which is null when only hits are counted, and in the
// function that writes the report.
class Sampled : public FrameMeasurement {
 public:
  using Report = std::string (*)(const Samples&);

  Sampled(State state, Sampler::Pace pace, const engine::Clock* clock, Report report)
      : sampler_(state, pace, clock), report_(report) {}

  std::string_view file_extension() const override { return ".csv"; }
  std::string finish(State) override { return report_(sampler_.samples()); }

 private:
  Sampler sampler_;
  Report report_;
};

class Traced : public FrameMeasurement {
 public:
  explicit Traced(State state) : tracer_(state) {}

  std::string_view file_extension() const override { return ".bin"; }

  std::string finish(State state) override {
    // Finishing consumes the tracer, so a second call would have nothing to encode. A line number
    // above the limit is reported on the console.
    return encode_trace(std::move(tracer_).finish(state), [&](int line) {
      const script::Scope scope(state);
      state.print(
          fmt::format("[Error] profile num({}) more than max num({})", line, kMaxTraceLine));
    });
  }

 private:
  Tracer tracer_;
};

}  // namespace

std::unique_ptr<FrameMeasurement> FrameMeasurement::start(State state, std::string_view mode,
                                                          Sampler::Pace pace) {
  if (mode == "HOT_FUNC") return std::make_unique<Sampled>(state, pace, nullptr, hot_line_report);
  if (mode == "DURATION_FUNC") {
    // The sampler keeps this pointer, so the clock must outlive the measurement.
    const engine::Clock& clock = engine::Engine::of(state).clock();
    return std::make_unique<Sampled>(state, pace, &clock, duration_report);
  }
  // A misspelt mode is not refused: it ends up here, and the pace is ignored.
  return std::make_unique<Traced>(state);
}

}  // namespace gf::profile
