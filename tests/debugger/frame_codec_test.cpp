/*
 * Tests how a byte stream is cut into frames and how their payloads become commands. A frame is a
 * four-byte length followed by a MessagePack payload, and a command is an array of a name and
 * optional arguments. Decoding takes what it has used off the front of the buffer, so the tests
 * check both the commands and the bytes that remain.
 */
#include "debugger/frame_codec.h"

#include <gtest/gtest.h>

namespace gf::debugger {
namespace {

using packager::dump;
using serializer::decode;
using serializer::encode;

std::string frame(const Datum& value) {
  return dump(encode(value));
}

// Lowest byte first: 258, or 0x0102, becomes the bytes 02 01 00 00.
std::string length_field(std::uint64_t size) {
  std::string bytes(4, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(size >> (8 * i));
  return bytes;
}

TEST(FrameCodec, CutsCompleteFramesAndKeepsThePartOfTheNext) {
  const std::string one = frame(Datum::array({"handshaked"}));
  const std::string two = frame(Datum::array({"message", {{"method", "x"}}}));
  // The five bytes of the third frame are its whole length field and one byte of payload, so its
  // size is known but it cannot be decoded yet.
  std::string buffer = one + two + two.substr(0, 5);
  const std::vector<Command> commands = decode_frames(buffer);
  ASSERT_EQ(commands.size(), 2);
  EXPECT_EQ(commands[0].op, "handshaked");
  EXPECT_TRUE(commands[0].args.is_null());
  EXPECT_EQ(commands[1].args["method"], "x");
  EXPECT_EQ(buffer, two.substr(0, 5));

  buffer += two.substr(5);
  EXPECT_EQ(decode_frames(buffer).size(), 1);
  EXPECT_EQ(buffer, "");
}

// Four zero bytes announce an empty payload, yet they stay in the buffer like an incomplete
// length.
TEST(FrameCodec, FourBytesOrFewerHoldNoFrame) {
  for (const std::string& buffer :
       {std::string(), std::string(4, '\0'), std::string("\1\0\0", 3)}) {
    const packager::Parsed parsed = packager::parse(buffer);
    EXPECT_TRUE(parsed.payloads.empty());
    EXPECT_EQ(parsed.rest, buffer);
  }
}

TEST(FrameCodec, ALengthPastTheLongestPayloadIsRefusedBeforeItsBytesCome) {
  // Exactly the longest length is still allowed, so the decoder waits for the remaining bytes
  // instead of refusing.
  std::string waiting = length_field(packager::kLongestPayload) + "x";
  EXPECT_TRUE(decode_frames(waiting).empty());
  EXPECT_EQ(waiting.size(), 5);
  EXPECT_FALSE(packager::is_refused(waiting));

  // The first length past the limit, and the largest that four bytes can hold. The frame before it
  // is still delivered, and the buffer then begins at the refused length, where `is_refused` looks
  // for it.
  for (const std::uint64_t refused : {packager::kLongestPayload + 1, std::uint64_t{0xffffffff}}) {
    const std::string tail = length_field(refused) + std::string(100, '\0');
    const std::string bytes = frame(Datum::array({"before"})) + tail;
    std::string buffer = bytes;
    const std::vector<Command> commands = decode_frames(buffer);
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0].op, "before");
    EXPECT_EQ(buffer, tail);
    EXPECT_TRUE(packager::is_refused(buffer));
    EXPECT_EQ(packager::parse(bytes).rest, tail);
  }

  // [op, bytes] of exactly the longest length is still a command.
  std::string payload = "\x92" + encode(Datum("op")) + "\xc6";
  // 0x92 opens an array of two and 0xc6 a byte string whose length follows in four bytes, highest
  // first. The name takes 3 bytes, so 1 + 3 + 1 + 4 = 9 bytes precede the body.
  const std::size_t body = packager::kLongestPayload - payload.size() - 4;
  for (int shift = 24; shift >= 0; shift -= 8) payload += static_cast<char>(body >> shift);
  std::string longest = dump(payload + std::string(body, 'b'));
  const std::vector<Command> commands = decode_frames(longest);
  ASSERT_EQ(commands.size(), 1);
  EXPECT_EQ(commands[0].args.get<std::string>().size(), body);
}

TEST(FrameCodec, DropsPayloadsThatAreNoCommand) {
  // MessagePack never uses 0xc1, and 0x91 opens an array of one whose element is absent here. The
  // deep payload is well formed, but nests 100 arrays.
  const std::string not_msgpack = "\xc1\xc1";
  const std::string truncated = "\x91";
  const std::string deep = std::string(100, '\x91') + '\xc0';
  for (const std::string& payload :
       {not_msgpack, truncated, deep, encode(Datum::array()), encode(Datum("op")),
        encode(Datum::array({1, 2})), std::string("\x81\x01\x02", 3)}) {
    // The frame after the bad one must still arrive, which shows that a dropped payload is
    // consumed whole.
    std::string buffer = dump(payload) + frame(Datum::array({"after"}));
    const std::vector<Command> commands = decode_frames(buffer);
    ASSERT_EQ(commands.size(), 1) << testing::PrintToString(payload);
    EXPECT_EQ(commands[0].op, "after");
  }
}

TEST(FrameCodec, ValuesSurviveTheRoundTrip) {
  // The value of `big` is past the signed 64-bit range, so it has to survive as an unsigned
  // number.
  const Datum value = {{"text", "\xff\x00z"},
                       {"list", {1, -2, 2.5, true, nullptr}},
                       {"big", std::uint64_t{1} << 63},
                       {"empty", Datum::object()}};
  EXPECT_EQ(decode(encode(value)), value);
  // Past the four length bytes, 0x91 is an array of one and 0xa9 a string of nine bytes.
  EXPECT_EQ(frame(Datum::array({"heartbeat"})).substr(4), "\x91\xa9heartbeat");
}

}  // namespace
}  // namespace gf::debugger
