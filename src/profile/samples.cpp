/*
 * Turns collected samples into two comma-separated texts, one ranking source lines by hits and one
 * ranking functions by charged time. Both functions sort a copy, so the caller's samples keep
 * their order. The sorts are stable, so rows with equal values stay as they stood before sorting.
 */
#include "profile/samples.h"

#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace gf::profile {
namespace {

std::string quoted_field(std::string_view text) {
  if (text.find_first_of(",\"\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  // A quote inside the text is written twice: a"b comes out as "a""b".
  for (const char character : text) field.append(character == '"' ? 2 : 1, character);
  return field + '"';
}

}  // namespace

std::string hot_line_report(const Samples& samples) {
  using Place = std::pair<std::string_view, int>;
  using Row = std::pair<Place, std::int64_t>;

  // The keys view the file names inside `samples`, which outlives the map. The map's order also
  // settles ties after the stable sort: lines with equal counts come out by file, then by line
  // number.
  std::map<Place, std::int64_t> counts;  // functions may share a line
  for (const SampledFunction& function : samples) {
    for (const auto& [line, count] : function.samples_by_line) {
      counts[{function.file, line}] += count;
    }
  }
  std::vector<Row> rows(counts.begin(), counts.end());
  std::ranges::stable_sort(rows, std::greater(), &Row::second);

  std::string report = "filename, line, call count\n";
  std::int64_t total = 0;
  for (const auto& [place, count] : rows) {
    report += fmt::format("{}, {}, {}\n", place.first, place.second, count);
    total += count;
  }
  return report + fmt::format("total={}", total);
}

std::string duration_report(const Samples& samples) {
  Samples rows = samples;
  std::ranges::stable_sort(rows, std::greater(), &SampledFunction::seconds);

  std::string report = "function,filename,line,seconds,samples\n";
  for (const SampledFunction& row : rows) {
    std::int64_t count = 0;
    for (const auto& line : row.samples_by_line) count += line.second;
    report += fmt::format("{},{},{},{:.6f},{}\n", quoted_field(row.name), quoted_field(row.file),
                          row.line_defined, row.seconds, count);
  }
  return report;
}

}  // namespace gf::profile
