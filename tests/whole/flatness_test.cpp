// A long run leaves nothing behind: threads and open descriptors come back to exactly what they
// were, and resident memory stops growing once the allocator and the caches have warmed up.
//
// Memory is compared between two later checkpoints, so that what a warm-up keeps does not count;
// the bound is far below what a lost script state or a lost story's worth of nodes would add.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#ifdef __SANITIZE_ADDRESS__
// AddressSanitizer's own count; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "support/locations.h"
#include "support/test_host.h"

namespace gf::testing {
namespace {

namespace fs = std::filesystem;

// Under AddressSanitizer every step is several times slower, and freed memory is held back in
// quarantine; fewer steps and the allocator's own count of live bytes keep the test meaningful.
#ifdef __SANITIZE_ADDRESS__
constexpr int kRestarts = 200;
constexpr int kFrames = 20'000;
#else
constexpr int kRestarts = 1'000;
constexpr int kFrames = 100'000;
#endif
constexpr long kMemoryGrowthLimit = 1L << 20;

struct Footprint {
  long threads;
  long descriptors;
  long memory;  // resident bytes; under AddressSanitizer, bytes allocated and not yet freed
};

long entries_of(const fs::path& folder) {
  return std::distance(fs::directory_iterator(folder), {});
}

#ifdef __SANITIZE_ADDRESS__
long memory_in_use() {
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
}
#else
long memory_in_use() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6)) * 1024;
  }
  throw std::runtime_error("/proc/self/status has no VmRSS");
}
#endif

Footprint footprint() {
  return {entries_of("/proc/self/task"), entries_of("/proc/self/fd"), memory_in_use()};
}

// Checks after a quarter of the steps (the warm-up), after half, and at the end. Memory is measured
// after a full collection, so that it does not depend on where the collector's cycle stands.
void expect_flat(TestHost& test, int steps, const std::function<void()>& step) {
  std::vector<Footprint> checks;
  for (int i = 1; i <= steps; ++i) {
    step();
    if (i == steps / 4 || i == steps / 2 || i == steps) {
      test.run_script("collectgarbage()");
      checks.push_back(footprint());
    }
  }
  ASSERT_EQ(checks.size(), 3U);
  EXPECT_EQ(checks[2].threads, checks[0].threads);
  EXPECT_EQ(checks[2].descriptors, checks[0].descriptors);
  EXPECT_LE(checks[2].memory - checks[1].memory, kMemoryGrowthLimit)
      << "from " << checks[0].memory << " to " << checks[1].memory << " to " << checks[2].memory;
}

TEST(Flatness, RestartsOfTheSample) {
  TestHost test(source_dir() / "sample");
  test.host.start();
  expect_flat(test, kRestarts, [&] {
    test.host.run_frame();
    test.run_script("require('engine').Restart()");
    test.host.run_frame();
    test.host.restart_if_requested();
  });
  EXPECT_EQ(test.errors, std::vector<std::string>{});
}

// Where the sample's screen has them, on the stage.
constexpr engine::Point kGoOn{640, 104};
constexpr engine::Point kHaulInTheNets{1040, 360};
constexpr engine::Point kSeeTheWares{1040, 292};
constexpr engine::Point kBoardTheFerry{1040, 224};
constexpr engine::Point kLeaveTheShop{640, 144};
constexpr engine::Point kSave{432, 664};
constexpr engine::Point kLoad{556, 664};

// Once round the story, from its first line to its first line, saving and loading on the way: the
// ferry costs 12, and three hauls earn 15, so the purse grows by 3.
constexpr std::array kRoundTheStory{
    kGoOn, kGoOn,          kSave, kLoad,          kSeeTheWares, kLeaveTheShop,
    kGoOn, kHaulInTheNets, kGoOn, kHaulInTheNets, kGoOn,        kHaulInTheNets,
    kGoOn, kBoardTheFerry, kGoOn, kGoOn,
};
constexpr int kFramesAClickTakes = 6;
constexpr int kFramesARound = kFramesAClickTakes * static_cast<int>(kRoundTheStory.size());
constexpr std::int64_t kHero = 0x10010001;
constexpr int kFirstPurse = 8;

class SampleFrames : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleFrames, PlayingTheSampleRoundAndRound) {
  ASSERT_EQ(::setenv("GF_SAMPLE_LAYOUT", GetParam().c_str(), 1), 0);
  TestHost test(source_dir() / "sample");
  test.run_script("function print() end");  // the save system's reports, at each save and load
  test.host.start();
  test.host.run_frame();
  ::unsetenv("GF_SAMPLE_LAYOUT");

  engine::Pointer& pointer = test.host.session().engine().pointer();
  int frame = 0;
  const auto play = [&] {
    const int click = frame / kFramesAClickTakes;
    switch (frame++ % kFramesAClickTakes) {
      case 0:
        pointer.move_to(kRoundTheStory[click % kRoundTheStory.size()]);
        break;
      case 1:
        pointer.press();
        break;
      case 2:
        pointer.release();
        break;
    }
    test.host.run_frame();
  };
  expect_flat(test, kFrames, play);
  while (frame % kFramesARound != 0) play();  // to the first line, where the purse is known

  int purse = 0;
  test.run([&](script::State state) {
    purse = state.require("gf")["QueryName"](kHero)["coins"].as<int>();
  });
  EXPECT_EQ(purse, kFirstPurse + 3 * (frame / kFramesARound))
      << "the story did not go round as it should";
  EXPECT_EQ(test.errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleFrames, ::testing::Values("older", "new"));

}  // namespace
}  // namespace gf::testing
