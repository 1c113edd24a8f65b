#include "platform/git/players_files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <system_error>

#include "platform/files.h"

namespace gf::platform::git {
namespace {

namespace fs = std::filesystem;

enum class Kind { nothing, folder, data, other };

// Links are not followed: one may lead out of the folder.
Kind kind_at(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return Kind::nothing;
  if (S_ISDIR(status.st_mode)) return Kind::folder;
  // Pipes and devices hold nothing to lose, and are left to the checkout.
  return S_ISREG(status.st_mode) || S_ISLNK(status.st_mode) ? Kind::data : Kind::other;
}

// A remote names the paths, so it might name one outside the folder.
bool is_plain(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  for (const fs::path& component : fs::path(path)) {
    if (component == "." || component == ".." || component == ".git") return false;
  }
  return true;
}

bool holds_data(const fs::path& folder) {
  std::error_code unreadable;
  for (auto walk = fs::recursive_directory_iterator(folder, unreadable); walk != end(walk);
       walk.increment(unreadable)) {
    if (kind_at(walk->path()) == Kind::data) return true;
  }
  // What cannot be read cannot be told from the player's.
  return static_cast<bool>(unreadable);
}

bool tree_has(git_tree* tree, const std::string& path, bool only_files) {
  git_tree_entry* entry = nullptr;
  if (git_tree_entry_bypath(&entry, tree, path.c_str()) != 0) return false;
  const bool is_file = git_tree_entry_type(entry) != GIT_OBJECT_TREE;
  git_tree_entry_free(entry);
  return is_file || !only_files;
}

}  // namespace

PlayersFiles::PlayersFiles(fs::path folder, const std::vector<git_tree*>& versions,
                           git_tree* wanted, git_diff* from_head, Job& job)
    : folder_(std::move(folder)), versions_(versions), wanted_(wanted), job_(job) {
  for (std::size_t i = 0; i < git_diff_num_deltas(from_head); ++i) {
    const git_diff_delta& change = *git_diff_get_delta(from_head, i);
    if (change.status == GIT_DELTA_ADDED && is_plain(change.new_file.path)) {
      added_.emplace_back(change.new_file.path);
    }
  }
}

void PlayersFiles::move_files_aside() {
  std::set<std::string> real_folders;
  for (const std::string& path : added_) {
    // Each folder on the way, down to the first that is not there.
    Kind kind = Kind::folder;
    for (std::size_t slash = path.find('/'); slash != std::string::npos && kind == Kind::folder;
         slash = path.find('/', slash + 1)) {
      const std::string prefix = path.substr(0, slash);
      if (real_folders.contains(prefix)) continue;
      kind = kind_at(folder_ / prefix);
      if (kind == Kind::folder) real_folders.insert(prefix);
      if (kind == Kind::data && !is_versions_file(prefix)) move_aside(prefix);
    }
    if (kind != Kind::folder) continue;

    if (kind_at(folder_ / path) == Kind::data && !is_versions_file(path)) move_aside(path);
  }
  // The moves have to last before a journal can say that these paths hold the tree's files.
  if (moved_) flush_file_system(folder_);
}

void PlayersFiles::move_folders_aside() {
  // Every file of the tree, not only those that it adds: a player may have put a folder of their
  // own in the place of a tracked file. The walk goes only into folders that are there.
  struct Walk {
    const fs::path& folder;
    std::vector<std::string> folders;
  } walk{folder_, {}};
  const auto look = [](const char* root, const git_tree_entry* entry, void* to) {
    Walk& found = *static_cast<Walk*>(to);
    const std::string_view name = git_tree_entry_name(entry);
    const std::string path = std::string(root).append(name);
    if (name.find('/') != std::string_view::npos || !is_plain(path)) return 1;
    const Kind kind = kind_at(found.folder / path);
    if (git_tree_entry_type(entry) == GIT_OBJECT_TREE) return kind == Kind::folder ? 0 : 1;
    if (git_tree_entry_type(entry) == GIT_OBJECT_BLOB && kind == Kind::folder) {
      found.folders.push_back(path);
    }
    return 0;
  };
  check(git_tree_walk(wanted_, GIT_TREEWALK_PRE, look, &walk));
  for (const std::string& path : walk.folders) {
    if (holds_data(folder_ / path)) move_aside(path);
  }
}

bool PlayersFiles::is_versions_file(const std::string& path) const {
  for (git_tree* version : versions_) {
    if (tree_has(version, path, true)) return true;
  }
  return false;
}

bool PlayersFiles::is_taken(const std::string& path) const {
  if (tree_has(wanted_, path, false)) return true;
  for (git_tree* version : versions_) {
    if (tree_has(version, path, false)) return true;
  }
  return false;
}

void PlayersFiles::move_aside(const std::string& path) {
  const std::string kept =
      move_beside(folder_, path, [this](const std::string& name) { return is_taken(name); });
  job_.report_kept(path, kept);
  moved_ = true;
}

std::string move_beside(const fs::path& folder, const std::string& path,
                        const std::function<bool(const std::string&)>& is_taken) {
  for (int attempt = 1;; ++attempt) {
    const std::string kept = path + kKeptSuffix + (attempt == 1 ? "" : fmt::format("-{}", attempt));
    if (is_taken(kept)) continue;
    // Never onto something that is there, which may be the player's too.
    if (::renameat2(AT_FDCWD, (folder / path).c_str(), AT_FDCWD, (folder / kept).c_str(),
                    RENAME_NOREPLACE) == 0) {
      return kept;
    }
    if (errno != EEXIST && errno != ENOTEMPTY) {
      throw std::system_error(errno, std::generic_category(),
                              fmt::format("cannot move the player's {} aside", path));
    }
  }
}

}  // namespace gf::platform::git
