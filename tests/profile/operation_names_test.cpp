/*
 * Puts a small script into a project folder beside the engine folder, then lets a host ask the
 * profiler module for the name of the function that starts at a given line of that script.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/locations.h"
#include "support/test_host.h"

namespace gf::profile {
namespace {

// Their folder lies two above the working folder, where no test script may write.
TEST(OperationNames, ChunksLoadedFromTextAreLookedUpByTheirPrefix) {
  const testing::TempDir root;
  const auto work = root.path() / "engine/bin";
  const auto programs = root.path() / "project/korvath/script/04_program";
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(programs);
  platform::replace_file(programs / "p_story.lua", "-- story\r\nt[\"it's\"] = function()\r\n");

  testing::ManualClock clock;
  const auto source = testing::source_dir();
  host::Host host({source / "tests/project", source / "res/common", root.path(), work}, clock,
                  [](std::string_view error) { FAIL() << error; });
  host.session().vm().run([](script::State state) {
    const script::Value name = state.load(R"(
      print = function() end
      return require("gfprofile"):onFuncRealName {
        name = "f", source = '[string "p_story"]', line = "2" })",
                                          "=test")();
    EXPECT_EQ(name.text(), "it's");
  });
}

}  // namespace
}  // namespace gf::profile
