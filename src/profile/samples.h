// What the sampling profiler finds, and the two reports made of it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gf::profile {

struct SampledFunction {
  std::string file;
  std::string name;
  int line_defined = 0;
  std::map<int, std::int64_t> samples_by_line;
  double seconds = 0;
};

using Samples = std::vector<SampledFunction>;

// Samples by line, the hottest first.
std::string hot_line_report(const Samples& samples);

// Time by function, the longest first.
std::string duration_report(const Samples& samples);

}  // namespace gf::profile
