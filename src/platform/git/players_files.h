// Files that a player put into the game's folder, where a checkout would overwrite or remove them.
//
// A file is the player's when no version that the folder may hold (HEAD, and any that an unfinished
// checkout lists) has it. Such a file is moved aside, beside where it was, under a name that says
// why; the checkout then writes the new version's file in its place.
//
// A file at a path that HEAD tracks is HEAD's, changed or not, and the update puts it back; so
// files are looked for only at the paths that the new tree adds against HEAD. A folder where the
// tree has a file is looked into at any path: what it holds was left by no version.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/git/job.h"
#include "platform/git/library.h"

namespace gf::platform::git {

// Added to a name that is moved aside; "-2", "-3" … follow when that name is taken.
inline constexpr const char* kKeptSuffix = ".kept-by-update";

// Renames `path`, relative to `folder`, to the first of those names beside it that `is_taken`
// leaves, and never onto anything that is there. Answers the new name.
std::string move_beside(const std::filesystem::path& folder, const std::string& path,
                        const std::function<bool(const std::string&)>& is_taken);

class PlayersFiles {
 public:
  // `versions` are the trees whose files the folder may hold, `wanted` the one to check out, and
  // `from_head` the changes from HEAD to it.
  PlayersFiles(std::filesystem::path folder, const std::vector<git_tree*>& versions,
               git_tree* wanted, git_diff* from_head, Job& job);

  // Where the tree adds a file, or a folder that has a file for its prefix. Call it before the
  // checkout is begun: once it is, a file at such a path may be one that the checkout wrote.
  void move_files_aside();

  // Folders where the tree has a file. Call it once the outdated files are removed from them, so
  // that all that is left in them is the player's.
  void move_folders_aside();

 private:
  bool is_versions_file(const std::string& path) const;
  bool is_taken(const std::string& path) const;
  void move_aside(const std::string& path);

  std::filesystem::path folder_;
  std::vector<git_tree*> versions_;
  git_tree* wanted_;
  Job& job_;
  std::vector<std::string> added_;  // paths of files that the tree adds
  bool moved_ = false;
};

}  // namespace gf::platform::git
