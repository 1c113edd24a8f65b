// The names of an archive's entries: whatever a name is, where it goes lies inside the folder.
#include "launcher/unpacking.h"
#include "support/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<std::filesystem::path> path =
      gf::launcher::entry_path(gf::fuzzing::text(data, size));
  if (!path) return 0;
  if (path->has_root_path()) std::abort();
  for (const std::filesystem::path& component : *path) {
    if (component == ".." || component.string().find('\\') != std::string::npos) std::abort();
  }
  return 0;
}
