// One frame's instruction trace, and the binary form that docs/profiling.md describes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gf::profile {

inline constexpr int kNoLine = -1;
inline constexpr int kMaxTraceLine = 0x7FFC;

// The instructions of one line, or those of a call that was made from it.
struct TraceEntry {
  int line;
  std::optional<std::uint32_t> callee;  // its place in the trace
  std::int64_t instructions;
};

struct TracedFunction {
  std::string short_src;
  std::string name;
  int linedefined = kNoLine;
  int last_line = kNoLine;
  std::vector<TraceEntry> lines;
};

using Trace = std::vector<TracedFunction>;

// A line above kMaxTraceLine is reported, and written as that.
std::string encode_trace(const Trace& trace, const std::function<void(int line)>& report_too_large);

}  // namespace gf::profile
