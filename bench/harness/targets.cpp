/*
 * Keeps the lists of targets and adapts Lua functions to them. Each constructor appends its
 * object's address to a list that main walks later. The closures from script_measurement and
 * script_figure do nothing until called; then call_script builds a new host, loads the script and
 * hands the named function's result to a callback, which times it or reads it as a number.
 */
#include "harness/targets.h"

#include "script/modules.h"
#include "support/locations.h"
#include "support/test_host.h"

namespace gf::bench {
namespace {

void call_script(const std::string& file, const std::string& name, script::Integer size,
                 const std::function<void(script::Value)>& use_result) {
  const std::string path = "bench/" + file;
  testing::TestHost test(testing::project_for(testing::source_dir() / path));
  test.run([&](script::State state) {
    state.globals().set("print", state.function("print", [] {}));
    state.globals().set("run_frames", state.function("run_frames", [&](script::Integer count) {
      while (count-- > 0) test.host.run_frame();
    }));
  });
  test.host.start();
  test.run([&](script::State state) {
    use_result(script::load_script(state, testing::source_dir(), path)()[name](size));
  });
  // Errors that the host gathered surface here, after the callback has run. Throwing the first
  // keeps script_figure from returning the figure of a failed run.
  if (!test.errors.empty()) throw script::Error(test.errors.front());
}

}  // namespace

Ratio::Ratio(std::string ratio_title, Measurement measure_subject, Measurement measure_baseline,
             double limit)
    : title(std::move(ratio_title)),
      subject(std::move(measure_subject)),
      baseline(std::move(measure_baseline)),
      at_most(limit) {
  // The list holds this address, so the object must stay in place until the measuring is over. A
  // copy would not be registered.
  all().push_back(this);
}

std::vector<const Ratio*>& Ratio::all() {
  // Built at the first call, so constants in any source file can register whatever the order in
  // which they are initialised.
  static std::vector<const Ratio*> ratios;
  return ratios;
}

Figure::Figure(std::string figure_title, std::function<double()> measure_figure, double limit)
    : title(std::move(figure_title)), measure(std::move(measure_figure)), at_most(limit) {
  all().push_back(this);
}

std::vector<const Figure*>& Figure::all() {
  static std::vector<const Figure*> figures;
  return figures;
}

Measurement script_measurement(std::string file, std::string name, script::Integer size) {
  return [=](benchmark::State& timer) {
    // All iterations are asked for as one batch and the Lua function loops by itself, so the call
    // from C++ is paid once for a timing, not once for an iteration.
    call_script(file, name, size, [&](script::Value work) {
      while (timer.KeepRunningBatch(timer.max_iterations)) work(timer.max_iterations);
    });
  };
}

std::function<double()> script_figure(std::string file, std::string name, script::Integer size) {
  return [=] {
    double figure = 0;
    call_script(file, name, size, [&](script::Value result) { figure = result.as<double>(); });
    return figure;
  };
}

}  // namespace gf::bench
