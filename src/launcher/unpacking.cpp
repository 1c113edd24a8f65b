/*
 * Unpacks a zip archive in two stages, so that a half-finished run cannot pass for a complete one.
 * Each entry name is first turned into a relative path, and one bad name stops the work before
 * anything is written. Entries then go to their places, except those under the marker folder,
 * which gather in a folder with the suffix ".unpacking". Renaming that folder to the marker is the
 * last step.
 */
#include "launcher/unpacking.h"

#include <fmt/core.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/files.h"
#include "platform/git/players_files.h"
#include "platform/zip_archive.h"

namespace gf::launcher {
namespace {

namespace fs = std::filesystem;

// Makes folders under a root, each once, and never follows a link out of it.
class FolderMaker {
 public:
  explicit FolderMaker(fs::path root) : root_(std::move(root)) { fs::create_directories(root_); }

  void make(const fs::path& relative) {
    if (relative.empty() || made_.contains(relative)) return;
    fs::path path = root_;
    for (const fs::path& component : relative) {
      path /= component;
      // A link to a folder would satisfy create_directory, and later entries would be written
      // through it, so the link itself is removed first.
      if (fs::is_symlink(path)) fs::remove(path);
      fs::create_directory(path);
    }
    made_.insert(relative);
  }

 private:
  fs::path root_;
  std::set<fs::path> made_;
};

std::vector<fs::path> checked_paths(const std::vector<std::string>& names) {
  std::vector<fs::path> paths;
  for (const std::string& name : names) {
    std::optional<fs::path> path = entry_path(name);
    if (!path) {
      throw std::runtime_error(
          fmt::format("the archive's entry '{}' would lie outside the game folder", name));
    }
    paths.push_back(*std::move(path));
  }
  return paths;
}

}  // namespace

std::optional<fs::path> entry_path(std::string_view name) {
  std::string slashed(name);
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  // Backslashes are slashes by now, so "\a" counts as absolute, and "C:a" is refused for its
  // drive.
  const bool has_drive = slashed.size() > 1 && slashed[1] == ':';
  if (has_drive || slashed.starts_with('/') || name.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }

  fs::path path;
  // Empty and "." components vanish: "./a//b/" becomes "a/b", while "a/../b" is refused even
  // though it would stay inside.
  for (const fs::path& component : fs::path(slashed)) {
    if (component == "..") return std::nullopt;
    if (!component.empty() && component != ".") path /= component;
  }
  return path;
}

std::optional<std::string> unpack(const fs::path& archive, const fs::path& folder,
                                  const fs::path& marker) {
  const platform::ZipArchive entries(archive);
  const std::vector<std::string> names = entries.names();
  const std::vector<fs::path> paths = checked_paths(names);

  // The archive may list the marker, and files in it: those wait under another name.
  const fs::path unfinished_marker = marker.string() + ".unpacking";
  FolderMaker folders(folder);
  folders.make(unfinished_marker);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string path = paths[i];
    // The marker has to be a single component, since only the first one is compared. With the
    // marker "res", the entry "res/a.txt" goes to "res.unpacking/a.txt", but "resin/a.txt" stays
    // as it is.
    if (!path.empty() && *paths[i].begin() == marker) {
      path.replace(0, marker.native().size(), unfinished_marker);
    }

    if (names[i].ends_with('/') || names[i].ends_with('\\')) {
      folders.make(path);
    } else {
      folders.make(fs::path(path).parent_path());
      platform::create_file(folder / path, entries.read(i));
    }
  }

  // A version of the game could once put a file there, and no start could then finish unpacking.
  std::optional<std::string> kept;
  std::error_code missing;
  // The status is that of a link itself, so even a link to a folder is moved aside.
  const fs::file_status in_place = fs::symlink_status(folder / marker, missing);
  if (fs::exists(in_place) && !fs::is_directory(in_place)) {
    kept = platform::git::move_beside(folder, marker, [](const std::string&) { return false; });
  }
  // The flush has to come before the rename, or a power cut could leave the marker on disk without
  // the files it vouches for.
  platform::flush_file_system(folder);
  fs::rename(folder / unfinished_marker, folder / marker);
  return kept;
}

}  // namespace gf::launcher
