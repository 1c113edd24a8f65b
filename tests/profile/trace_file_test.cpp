/*
 * Encodes three hand-made functions and compares the result byte for byte; the callback fails the
 * test if it is called.
 */
#include "profile/trace_file.h"

#include <gtest/gtest.h>

namespace gf::profile {
namespace {

using namespace std::string_literals;

TEST(TraceFile, HasExactlyTheDocumentedBytes) {
  const Trace trace = {
      {"s", "n", 9, 12, {{10, {}, 3}, {11, {}, 1}, {11, 1, 40}, {12, {}, 1}}},
      {"t", "m", 5, kNoLine, {{kNoLine, 2, 1}, {kNoLine, 2, 257}}},
      {"[C]", "x", kNoLine, kNoLine, {}},
  };
  // The s suffix keeps the literal's full length. Without it the string would end at the first
  // zero byte.
  const std::string native_call = "\x03[C]\0\x04x\0\x05\xFF\xFF"s;
  EXPECT_EQ(encode_trace(trace, [](int) { FAIL(); }),
            "\x01s\0\x02n\0\x06\x00\x0A\x03\x80\x0B\x7F\xFE"
            "\x03t\0\x04m\0\x05\x00\x05\x06\x00\x0B\x28\x80\x0C\x7F\xFE\0"
            "\x01t\0\x02m\0"s +
                native_call + "\x06\xFF\xFF\x7F\xFE" + native_call +
                "\x06\x7F\xFF\x01\x7F\xFE\0"
                "\x01[C]\0\x02x\0\0"s);
}

}  // namespace
}  // namespace gf::profile
