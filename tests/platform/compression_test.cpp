// Inflating against a limit. Round trips and damaged bytes are tested through GF.unzip.
#include "platform/compression.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace gf::platform {
namespace {

constexpr std::size_t kBlock = 128 << 10;

// `size` zero bytes as zstd writes a long run: blocks that each repeat one byte, four bytes a
// block. So a few KiB describe a GiB. With `stated`, the frame's header says how large it is.
std::string zeros_frame(std::size_t size, bool stated) {
  const auto little_endian = [](std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
  };
  std::string frame = little_endian(0xFD2FB528, 4);
  frame += stated ? '\xc0' : '\0';  // an 8-byte size, or none
  frame += '\x38';                  // a window of 128 KiB
  if (stated) frame += little_endian(size, 8);
  for (std::size_t done = 0; done < size; done += kBlock) {
    const std::size_t block = std::min(kBlock, size - done);
    const bool last = done + block == size;
    frame += little_endian((block << 3) | (1 << 1) | (last ? 1 : 0), 3);
    frame += '\0';
  }
  return frame;
}

TEST(Compression, RefusesMoreThanTheLimitWhetherTheFrameStatesItsSizeOrNot) {
  constexpr std::size_t kLimit = 3 * kBlock;
  for (const bool stated : {true, false}) {
    SCOPED_TRACE(stated ? "stated" : "not stated");
    EXPECT_EQ(decompress(zeros_frame(kLimit, stated), kLimit), std::string(kLimit, '\0'));
    EXPECT_EQ(decompress(zeros_frame(kLimit + 1, stated), kLimit), std::nullopt);
    EXPECT_EQ(decompress(zeros_frame(std::size_t{1} << 34, stated), kLimit), std::nullopt);
  }
  const std::string packed = compress(std::string(kLimit, 'x'));
  EXPECT_EQ(decompress(packed, kLimit - 1), std::nullopt);
  EXPECT_EQ(decompress(packed, kLimit)->size(), kLimit);
}

TEST(Compression, AFrameThatStatesAnotherSizeThanItHoldsIsDamaged) {
  std::string frame = zeros_frame(2 * kBlock, true);
  for (const std::size_t stated : {kBlock, 2 * kBlock - 1, 2 * kBlock + 1, 4 * kBlock}) {
    for (std::size_t i = 0; i < 8; ++i) frame[6 + i] = static_cast<char>(stated >> (8 * i));
    EXPECT_EQ(decompress(frame), std::nullopt) << stated;
  }
}

}  // namespace
}  // namespace gf::platform
