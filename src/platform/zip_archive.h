#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace gf::platform {

// A zip file, open for reading. Failures are std::runtime_error, naming the file and the cause.
class ZipArchive {
 public:
  explicit ZipArchive(std::filesystem::path path);

  // In archive order; those of folders end in "/". They are whatever the archive's maker wrote, so
  // check them before using them as paths.
  std::vector<std::string> names() const;

  // The bytes of the entry at that place in names(), checked against their checksum.
  std::string read(std::size_t index) const;

 private:
  [[noreturn]] void fail(std::string_view cause) const;

  std::filesystem::path path_;
  std::unique_ptr<zip, void (*)(zip*)> archive_;
};

}  // namespace gf::platform
