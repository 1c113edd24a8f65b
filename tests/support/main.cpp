// gf_script_tests FILE [TEXT]: runs the cases of a test script, or those whose names hold TEXT.
// Each case gets a new host, in which the whole file runs again.
#include <fmt/core.h>

#include <csignal>

#include "script/modules.h"
#include "support/locations.h"
#include "support/script_fixture.h"
#include "support/temp_dir.h"

namespace gf::testing {
namespace {

namespace fs = std::filesystem;

// Runs the file, then hands `use` the module `testing`, which has collected its cases.
void with_loaded(const fs::path& file, const std::function<void(script::Value)>& use) {
  TestHost test(project_for(file));
  test.run([&](script::State state) {
    for (const ScriptFixture* fixture : ScriptFixture::all()) {
      script::add_module(state, fixture->name,
                         [&test, fixture](script::State in) { return fixture->open(in, test); });
    }
    state.globals()["package"]["preload"].set(
        "testing", script::load_script(state, source_dir(), "tests/support/testing.lua"));
    state.require("testing");
  });
  test.host.start();
  test.run([&](script::State state) {
    script::load_script(state, source_dir(), fs::relative(file, source_dir()))();
    use(state.require("testing"));
  });
}

bool run_file(const fs::path& file, std::string_view filter) {
  std::vector<std::string> names;
  with_loaded(file, [&](script::Value testing) {
    for (const script::Value name : testing["names"].elements()) names.emplace_back(name.text());
  });
  std::erase_if(names, [&](const auto& name) { return name.find(filter) == std::string::npos; });

  bool passed = !names.empty();
  for (const std::string& name : names) {
    try {
      with_loaded(file, [&](script::Value testing) { testing["run"](name); });
      fmt::print("ok    {}\n", name);
    } catch (const script::Error& error) {
      fmt::print("FAIL  {}\n{}\n", name, error.what());
      passed = false;
    }
  }
  return passed;
}

}  // namespace
}  // namespace gf::testing

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  try {
    if (argc < 2) throw std::invalid_argument("usage: gf_script_tests FILE [TEXT]");
    const auto file = std::filesystem::canonical(argv[1]);
    // Some functions write where a script tells them, relative to the working folder.
    const gf::testing::TempDir working_folder;
    std::filesystem::current_path(working_folder.path());
    return gf::testing::run_file(file, argc > 2 ? argv[2] : "") ? 0 : 1;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
