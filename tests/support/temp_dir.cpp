/*
 * Creates a uniquely named folder under the system's temporary directory, resolves files against
 * it and deletes the tree on destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>

#include "platform/files.h"

namespace gf::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string name = fs::temp_directory_path() / "gf-test-XXXXXX";
  // mkdtemp() overwrites the six X in place, so it needs a writable string.
  if (::mkdtemp(name.data()) == nullptr) throw std::system_error(errno, std::generic_category());
  // Resolves links, in case the temporary directory is reached through one.
  path_ = fs::canonical(name);
}

TempDir::~TempDir() {
  // With an error code remove_all() reports a failed deletion there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TempDir::write(const fs::path& name, std::string_view bytes) const {
  fs::create_directories((path_ / name).parent_path());
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string TempDir::read(const fs::path& name) const {
  return platform::read_file(path_ / name).value_or("");
}

fs::path TempDir::write_project(const fs::path& name, std::string_view script) const {
  write(name / "script/gameinit.lua", "");
  write(name / "script/gamestart.lua", script);
  return path_ / name;
}

}  // namespace gf::testing
