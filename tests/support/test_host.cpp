/*
 * Builds a host on temporary folders and a manual clock, and collects the messages it reports.
 */
#include "support/test_host.h"

#include "support/locations.h"

namespace gf::testing {

namespace fs = std::filesystem;

TestHost::TestHost() : TestHost(source_dir() / "tests/project") {}

// The host is declared last, so the folders, clock and error list it is given exist before it and
// outlive it.
TestHost::TestHost(const fs::path& project)
    : host({project, source_dir() / "res/common", write_dir.path(), work_dir.path()}, clock,
           [this](std::string_view message) { errors.emplace_back(message); }) {}

void TestHost::run_script(std::string_view source) {
  run([&](script::State state) { state.load(source, "=test")(); });
}

fs::path project_for(const fs::path& script) {
  const fs::path beside = script.parent_path() / "project";
  return host::is_project(beside) ? beside : source_dir() / "tests/project";
}

}  // namespace gf::testing
