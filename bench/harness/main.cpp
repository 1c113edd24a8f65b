// gf_bench [--only-report] [REGEX]: measures the targets whose titles match, and prints each beside
// its limit, then how many were met. It fails when one was missed, unless it is only to report.
#include <fmt/core.h>

#include <algorithm>
#include <csignal>
#include <limits>
#include <regex>

#include "harness/tally.h"
#include "harness/targets.h"

namespace gf::bench {
namespace {

// Subject and baseline take turns, and the best round of each counts: noise only ever adds time.
constexpr int kRounds = 5;
// The least time asked of each timing. A ratio makes 2 * 5 of them, so it takes about a second or
// more, besides its set-up.
constexpr double kSecondsPerRound = 0.1;

// Prints nothing, and keeps the time of the run for time_once to read afterwards.
class TimeReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    // Turns an error inside a benchmark into an exception, which main prints before it returns 1.
    if (runs.front().error_occurred) throw std::runtime_error(runs.front().error_message);
    // The time is for one iteration, in the unit of the benchmark, which is nanoseconds because
    // time_once sets no other.
    nanoseconds = runs.front().GetAdjustedRealTime();
  }

  double nanoseconds = 0;
};

double time_once(const Measurement& measurement) {
  // The library's registry is global, so without this each call would also run the rounds
  // registered before it.
  benchmark::ClearRegisteredBenchmarks();
  // Real time also counts waiting and the work of other processes, which the processor time of
  // this thread would leave out.
  benchmark::RegisterBenchmark("round", measurement)->MinTime(kSecondsPerRound)->UseRealTime();
  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.nanoseconds;
}

std::string duration_text(double nanoseconds) {
  if (nanoseconds >= 1e6) return fmt::format("{:.2f} ms", nanoseconds / 1e6);
  if (nanoseconds >= 1e3) return fmt::format("{:.2f} us", nanoseconds / 1e3);
  return fmt::format("{:.1f} ns", nanoseconds);
}

void print_row(Tally& tally, const std::string& title, double figure, double at_most,
               const std::string& detail) {
  // The call to add both records the result and chooses the word, so it must be made exactly once
  // for a row.
  fmt::print("{:<6} {:>9.2f} {:>8}  {}{}\n", tally.add(title, figure, at_most) ? "met" : "MISSED",
             figure, at_most, title, detail);
  // Shows the row at once even when the output goes to a pipe, as a later target may take long or
  // throw.
  std::fflush(stdout);
}

void measure(Tally& tally, const Ratio& ratio) {
  // Starting from infinity lets the first round replace both values whatever it measures.
  double subject = std::numeric_limits<double>::infinity();
  double baseline = subject;
  for (int round = 0; round < kRounds; ++round) {
    subject = std::min(subject, time_once(ratio.subject));
    baseline = std::min(baseline, time_once(ratio.baseline));
  }
  print_row(tally, ratio.title, subject / baseline, ratio.at_most,
            fmt::format(" ({} against {})", duration_text(subject), duration_text(baseline)));
}

Tally measure_all(const std::regex& wanted) {
  Tally tally;
  fmt::print("{:<6} {:>9} {:>8}\n", "", "measured", "at most");
  for (const Ratio* ratio : Ratio::all()) {
    // The pattern may match anywhere in a title, and an empty one matches every title.
    if (std::regex_search(ratio->title, wanted)) measure(tally, *ratio);
  }
  for (const Figure* figure : Figure::all()) {
    if (std::regex_search(figure->title, wanted)) {
      print_row(tally, figure->title, figure->measure(), figure->at_most, "");
    }
  }
  return tally;
}

}  // namespace
}  // namespace gf::bench

int main(int argc, char** argv) {
  // Writing to a closed socket or pipe then fails with an error instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool only_report = !arguments.empty() && arguments.front() == "--only-report";
  // The index at which the pattern would stand. With the flag and one pattern there are 2
  // arguments, which is not above 1 + 1; two patterns without the flag are above 0 + 1 and give
  // the usage.
  const std::size_t wanted = only_report ? 1 : 0;
  if (arguments.size() > wanted + 1) {
    fmt::print(stderr, "usage: gf_bench [--only-report] [REGEX]\n");
    return 2;
  }
  try {
    // The pattern is compiled inside the try, so a malformed one is printed as an error and
    // returns 1.
    const gf::bench::Tally tally =
        gf::bench::measure_all(std::regex(arguments.size() > wanted ? arguments[wanted] : ""));
    fmt::print("{}\n", tally.summary());
    return tally.exit_status(only_report);
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
