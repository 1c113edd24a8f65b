#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gf::testing {

// A new folder that is removed with all it holds.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

  // Makes the folders on the way.
  void write(const std::filesystem::path& name, std::string_view bytes) const;
  // Empty when there is no such file.
  std::string read(const std::filesystem::path& name) const;

  // Makes a project whose start script is `script`, and answers its folder.
  std::filesystem::path write_project(const std::filesystem::path& name,
                                      std::string_view script) const;

 private:
  std::filesystem::path path_;
};

}  // namespace gf::testing
