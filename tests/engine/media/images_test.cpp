/*
 * Checks what scripts learn about images and what is said of damaged ones, then how frame lists
 * are read and timed. The first test does its checks inside a script, which also replaces print to
 * collect the warnings as lines; a failed assert there ends the start-up. The other two use
 * FrameList directly.
 */
#include <gmock/gmock.h>

#include "engine/media/frame_list.h"
#include "support/test_host.h"

namespace gf::engine {
namespace {

using ::testing::ContainsRegex;
using ::testing::ElementsAre;

TEST(Images, SizesComeFromRealFilesAndBadOnesAreWarnedOfOnce) {
  const testing::TempDir dir;
  dir.write("game/image/0001.png", "not an image");
  dir.write("game/framelist/0001.swf", R"({"frames": ["0x56250010"]})");
  // This list names itself as its frame, so looking up its size has to stop instead of going round
  // for ever.
  dir.write("game/framelist/0002.swf", R"({"frames": ["0x33000002"]})");
  dir.write("game/framelist/0003.swf", R"({"frames": [)");
  // A frame list has the size of its image, hence 418x22 twice. Ids may also be floats, and a call
  // from a coroutine works too. The loop runs twice so that a repeated warning would show up as an
  // extra line.
  testing::TestHost test(dir.write_project("game", R"(
    local engine = require "engine"
    local function size(id) return table.concat({ engine.imageSize(id) }, "x") end
    lines = {}
    function print(line) lines[#lines + 1] = line end

    engine.addImage(0x56250010, 0x5625000a)
    assert(size(0x56280018) == "71x71" and size(0x56280018 + 0.0) == "71x71")
    assert(size(0x56250010) == "418x22" and size(0x33000001) == "418x22")
    assert(size(nil) == "" and size(0) == "" and size(0x85000001) == "")
    for _ = 1, 2 do
      for _, id in ipairs { 0x56000001, 0x56000002, 0x33000002, 0x33000003 } do
        assert(coroutine.wrap(size)(id) == "")
      end
      engine.Play(0x49000001, 1, false, 100)
    end)"));
  test.host.start();

  std::vector<std::string> lines;
  test.run([&](script::State state) {
    for (const script::Value line : state.globals()["lines"].elements()) {
      lines.emplace_back(line.text());
    }
  });
  // Exactly four lines: the list that contains itself gets no size but no warning either.
  EXPECT_THAT(lines, ElementsAre(ContainsRegex("^Warning: image 0x56000001 .*game/image/0001.png"),
                                 ContainsRegex("image 0x56000002 .*0002.png.*no such file"),
                                 ContainsRegex("frame list 0x33000003 .*framelist/0003.swf"),
                                 ContainsRegex("sound 0x49000001 .*audio/0001.mp3")));
}

TEST(FrameList, StopsAtItsLastFrameUnlessItLoops) {
  // At a rate of 4 a frame lasts 250 ms, so 500 ms is one past the end: the last frame without a
  // loop, the first with one. Times before the start show the first frame.
  FrameList list = FrameList::parse(R"({"rate": 4, "loop": false, "frames": ["0x1", "0x2"]})");
  EXPECT_EQ(list.frame_at(-500).bits, 1u);
  EXPECT_EQ(list.frame_at(500).bits, 2u);
  list.loop = true;
  EXPECT_EQ(list.frame_at(500).bits, 1u);
}

TEST(FrameList, RefusesDamagedFiles) {
  // An id must be a string that is a hexadecimal number to its end and fits 32 bits. A list also
  // needs at least one frame and a rate other than 0.
  for (const char* text :
       {"", "[]", "{}", R"({"frames": []})", R"({"frames": [1]})", R"({"frames": ["0x1z"]})",
        R"({"frames": ["0x123456789"]})", R"({"rate": 0, "frames": ["0x1"]})"}) {
    EXPECT_THROW(FrameList::parse(text), std::exception) << text;
  }
}

}  // namespace
}  // namespace gf::engine
