#include "launcher/installed_game.h"

#include "launcher/unpacking.h"
#include "platform/git/remote_url.h"
#include "platform/zip_archive.h"

namespace gf::launcher {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRemote = "origin";

std::optional<std::string> shipped_origin(const fs::path& archive) {
  if (!fs::is_regular_file(archive)) return std::nullopt;
  const platform::ZipArchive entries(archive);
  const std::vector<std::string> names = entries.names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (entry_path(names[i]) == fs::path(".git/config")) {
      return platform::git::remote_url_in_text(entries.read(i), kRemote);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Origins> other_game_in(const fs::path& folder, const fs::path& archive) {
  std::optional<std::string> shipped;
  std::optional<std::string> installed;
  try {
    shipped = shipped_origin(archive);
    installed = platform::git::remote_url(folder / ".git/config", kRemote);
  } catch (const std::runtime_error&) {
    // A damaged copy states nothing. The update reports a damaged repository, and a first install
    // a damaged archive.
    return std::nullopt;
  }
  if (!shipped || !installed || installed == shipped) return std::nullopt;
  return Origins{*std::move(shipped), *std::move(installed)};
}

}  // namespace gf::launcher
