// Lets test scripts look into the working folder.
#include <algorithm>

#include "support/script_fixture.h"

namespace gf::testing {
namespace {

namespace fs = std::filesystem;

script::Table open_work_folder(script::State owner, TestHost& test) {
  const script::Library library(owner.table(), "work_folder");
  // Works on the text alone, so a name that does not exist yet gets a path too.
  library.define("path", [&](std::string_view name) {
    return (test.work_dir.path() / name).lexically_normal().string();
  });
  // A folder that does not exist makes the iterator throw.
  library.define("list", [&](script::State state, std::string_view folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(test.work_dir.path() / folder)) {
      names.push_back(entry.path().filename());
    }
    // The iterator promises no order; sorting gives scripts the same list each time.
    std::ranges::sort(names);
    const script::Table list = state.table();
    for (const std::string& name : names) list.append(name);
    return list;
  });
  // Takes a folder with all that it holds. A name that is absent is no error.
  library.define("remove",
                 [&](std::string_view name) { fs::remove_all(test.work_dir.path() / name); });
  return library.table();
}

const ScriptFixture kWorkFolder("work_folder", open_work_folder);

}  // namespace
}  // namespace gf::testing
