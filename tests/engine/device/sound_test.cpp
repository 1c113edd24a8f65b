// SDL's driver "disk" writes what would be heard to a file.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

#include "support/locations.h"
#include "support/process.h"

namespace gf::testing {
namespace {

using ::testing::ContainsRegex;

constexpr int kFrames = 2000;  // of a sound, each a left and a right sample

// A sound that stays at one level, in the format of the output so that nothing is resampled.
std::string wave_file(std::int16_t level) {
  std::string bytes;
  // Each number goes in at the width of its own type, so an int fills four bytes and a sample two;
  // another type would shift the fields after it.
  const auto add = [&](auto number) {
    bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
  };
  bytes += "RIFF";
  // RIFF counts what follows this field: 36 bytes of headers and 4 per frame, 8036 here.
  add(36 + 4 * kFrames);
  bytes += "WAVEfmt ";
  for (const int field :
       {16, /* PCM, stereo */ 0x20001, 44100, 4 * 44100, /* 16 bits */ 0x100004}) {
    add(field);
  }
  bytes += "data";
  add(4 * kFrames);
  for (int i = 0; i < 2 * kFrames; ++i) add(level);
  return bytes;
}

struct SoundTest : ::testing::Test {
  SoundTest() {
    dir.write("game/audio/0001.mp3", wave_file(8000));
    dir.write("game/audio/0002.mp3", "not a sound");
  }

  // The default frame count keeps the game alive for as long as a test listens.
  Process start(const std::string& driver, std::string_view script, int frames = 1'000'000) {
    return Process({binary_dir() / "gf", dir.write_project("game", script), "--write-dir",
                    dir / "write", "--frames", std::to_string(frames)},
                   {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=" + driver,
                    "SDL_DISKAUDIOFILE=" + (dir / "heard").string()});
  }

  std::vector<std::int16_t> heard() const {
    const std::string bytes = dir.read("heard");
    // The game may still be writing, so the division drops an odd last byte.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), 2 * samples.size());
    return samples;
  }
  // Both channels hold the level, so two samples make one frame.
  int frames_at(int level) const {
    return static_cast<int>(std::ranges::count(heard(), level)) / 2;
  }

  TempDir dir;
};

TEST_F(SoundTest, PlaysAFileAsOftenAndAsLoudAsAsked) {
  Process game = start("disk", R"(
    local engine = require "engine"
    for _ = 1, 2 do engine.Play(0x49000002, 1, false, 100) end
    engine.Play(0x49000001, 2, false, 50))");
  // A zero at the end means that the last play is over. The count comes first because back() needs
  // a sample.
  ASSERT_TRUE(eventually([&] { return frames_at(4000) > 0 && heard().back() == 0; }));
  // Half of level 8000 is 4000, and two plays of 2000 frames give 4000 frames.
  EXPECT_EQ(frames_at(4000), 2 * kFrames);
  // Two attempts were made, but the pattern spans the whole output and leaves room for one line.
  EXPECT_THAT(game.kill().out, ContainsRegex("^Warning: sound 0x49000002 [^\n]*0002.mp3[^\n]*\n$"));
}

TEST_F(SoundTest, ALoopGoesOnUntilARestart) {
  // A restart runs this script again; by then the file exists, so it returns before playing.
  Process game = start("disk", R"(
    local engine = require "engine"
    local function told() return engine.LoadFile(engine.WritePath("restart")) end
    if told() then return end
    engine.Play(0x49000001, 1, true, 100)
    engine.SetMainloop(function() if told() then engine.Restart() end end))");
  ASSERT_TRUE(eventually([&] { return frames_at(8000) > 3 * kFrames; }));
  dir.write("write/restart", "now");
  EXPECT_TRUE(eventually([&] {
    const std::vector<std::int16_t> samples = heard();
    // One sound length of silence. The wait above ensures that there are enough samples to step
    // back over.
    return std::all_of(samples.end() - 2 * kFrames, samples.end(), std::logical_not());
  }));
}

TEST_F(SoundTest, RunsSilentWithoutADevice) {
  const Finished result =
      start("none", "require('engine').Play(0x49000001, 1, false, 100)", 1).wait();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace gf::testing
