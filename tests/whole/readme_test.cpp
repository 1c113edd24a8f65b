#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/locations.h"
#include "support/test_host.h"

namespace gf::testing {
namespace {

// The first Lua listing after the place where the text names `file`.
std::string_view listing_of(std::string_view text, std::string_view file) {
  constexpr std::string_view kOpening = "```lua\n";
  text = text.substr(text.find(kOpening, text.find(file)) + kOpening.size());
  return text.substr(0, text.find("```"));
}

TEST(Readme, FirstGamePlaysToItsEnd) {
  const std::string readme = platform::read_file(source_dir() / "README.md").value();
  const TempDir dir;
  for (const char* file : {"hello/script/gameinit.lua", "hello/script/gamestart.lua"}) {
    dir.write(file, listing_of(readme, file));
  }

  TestHost game(dir / "hello");
  game.host.start();
  engine::Engine& engine = game.host.session().engine();
  for (const char* line : {"You wake at the river.", "A boat is waiting.", "The end."}) {
    game.host.run_frame();
    EXPECT_EQ(engine.stage().root().children().at(0)->text.text, line);
    engine.pointer().move_to({100, 100});
    engine.pointer().press();
    engine.pointer().release();
  }
  EXPECT_EQ(game.errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace gf::testing
