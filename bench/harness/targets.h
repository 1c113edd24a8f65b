// A benchmark here is a target: a figure and the limit that it should keep. Machines differ and are
// noisy, so speed is stated only as the ratio of two measurements from one run. Defining a Ratio or
// a Figure at namespace scope is enough to have it run.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "script/value.h"

namespace gf::bench {

using Measurement = std::function<void(benchmark::State&)>;

// The subject should take at most `at_most` times as long as the baseline.
struct Ratio {
  Ratio(std::string ratio_title, Measurement measure_subject, Measurement measure_baseline,
        double limit);
  static std::vector<const Ratio*>& all();

  std::string title;
  Measurement subject;
  Measurement baseline;
  double at_most;
};

// Any other quantity, measured once: growth of memory, a count of draw calls.
struct Figure {
  Figure(std::string figure_title, std::function<double()> measure_figure, double limit);
  static std::vector<const Figure*>& all();

  std::string title;
  std::function<double()> measure;
  double at_most;
};

// These run a script under bench/ in a host of its own, and call the function `name` of the table
// that it returns with `size`. The script can run frames with the global `run_frames(count)`.
//
// For a measurement, that function sets things up and returns another, which does the work to be
// timed as many times as its argument says. For a figure, it returns the figure.
Measurement script_measurement(std::string file, std::string name, script::Integer size = 0);
std::function<double()> script_figure(std::string file, std::string name, script::Integer size = 0);

}  // namespace gf::bench
