/*
 * Passes single options to the command line parser and checks that it returns either options or an
 * exit status. Counts are tried at both ends of their range and beyond.
 */
#include "host/command_line.h"

#include <gmock/gmock.h>

#include <limits>
#include <string>

namespace gf::host {
namespace {

using ::testing::HasSubstr;

std::variant<Options, ExitStatus> parse(const std::string& option, const std::string& value) {
  const char* const argv[] = {"gf", option.c_str(), value.c_str()};
  return parse_command_line(3, argv);
}

TEST(CommandLine, CountsAreRefusedOutsideTheirRangeWhateverTheirSize) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  const auto frames = [](const std::variant<Options, ExitStatus>& parsed) {
    return std::get<Options>(parsed).frames;
  };
  EXPECT_EQ(frames(parse("--frames", "9223372036854775807")), kMost);
  EXPECT_EQ(frames(parse("--frames", "0")), 0);

  const std::string kRange = " not in range 0 to 9223372036854775807";
  // All but the first do not fit 64 bits. They must be refused with the digits as typed, not
  // wrapped or clamped to a value that would pass.
  for (const std::string value :
       {"-1", "9223372036854775808", "99999999999999999999999", "-99999999999999999999999"}) {
    ::testing::internal::CaptureStderr();
    const auto parsed = parse("--frames", value);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Stops here on a wrong result, since std::get below would throw.
    ASSERT_TRUE(std::holds_alternative<ExitStatus>(parsed)) << value;
    EXPECT_EQ(std::get<ExitStatus>(parsed), ExitStatus::BadUsage);
    EXPECT_THAT(err, HasSubstr("--frames: Value " + value + kRange));
  }

  ::testing::internal::CaptureStderr();
  // The message is swallowed; only the refusal counts.
  const auto day_and_more = parse("--frame-time", "99999999999999999999999");
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::holds_alternative<ExitStatus>(day_and_more));
}

}  // namespace
}  // namespace gf::host
