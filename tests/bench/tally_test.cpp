// What ./bench.sh makes of the figures: its last line and its exit status.
#include <gtest/gtest.h>

#include "harness/tally.h"

namespace gf::bench {
namespace {

// Each case feeds a new tally in order, naming its figures from "target 0". A figure equal to its
// limit is met, as 2 against 2 shows.
TEST(BenchTally, SaysHowManyTargetsWereMetAndFailsOnAMiss) {
  struct Case {
    std::vector<std::pair<double, double>> figures;  // measured, at most
    std::string summary;
    int status;
    int status_when_only_reporting;
  };
  // In the last case 1.5 is within 2, but 2.5 exceeds 2 and 9 exceeds 1, so targets 1 and 2 are
  // missed. The status is then 1, or 0 when only reporting.
  const Case cases[] = {
      {{}, "0 of 0 targets met", 0, 0},
      {{{1.5, 2}, {2, 2}}, "2 of 2 targets met", 0, 0},
      {{{1.5, 2}, {2.5, 2}, {9, 1}}, "1 of 3 targets met; missed: target 1, target 2", 1, 0},
  };
  for (const Case& test : cases) {
    Tally tally;
    for (std::size_t i = 0; i < test.figures.size(); ++i) {
      const auto [figure, at_most] = test.figures[i];
      EXPECT_EQ(tally.add("target " + std::to_string(i), figure, at_most), figure <= at_most);
    }
    EXPECT_EQ(tally.summary(), test.summary);
    EXPECT_EQ(tally.exit_status(false), test.status);
    EXPECT_EQ(tally.exit_status(true), test.status_when_only_reporting);
  }
}

}  // namespace
}  // namespace gf::bench
