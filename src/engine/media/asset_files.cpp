/*
 * Asks the locator for an asset's path, checks that a regular file is there, and queues a
 * complaint if not. Complaints gather until take_complaints() hands them over.
 */
#include "engine/media/asset_files.h"

#include <fmt/core.h>

#include <utility>

namespace gf::engine {

namespace fs = std::filesystem;

std::optional<fs::path> AssetFiles::find(std::string_view what, ResourceId id) {
  const std::optional<fs::path> file = locator_(id);
  std::error_code unreadable;
  if (file && fs::is_regular_file(*file, unreadable)) return file;

  if (file) {
    complain(what, id, *file, "no such file");
  } else {
    complain(fmt::format("{} {:#010x}: g_dir or g_ext has no row for it", what, id.bits));
  }
  return std::nullopt;
}

void AssetFiles::complain(std::string_view what, ResourceId id, const fs::path& file,
                          std::string_view cause) {
  complain(fmt::format("{} {:#010x} ({}): {}", what, id.bits, file.string(), cause));
}

void AssetFiles::complain(std::string complaint) {
  // Inserted as a copy first, since the same text is then moved into the queue.
  if (complained_.insert(complaint).second) waiting_.push_back(std::move(complaint));
}

std::vector<std::string> AssetFiles::take_complaints() {
  // Empties the queue but not `complained_`, so a text that was handed over is not queued again.
  return std::exchange(waiting_, {});
}

}  // namespace gf::engine
