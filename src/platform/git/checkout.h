// Changing a folder from one version to another so that it can be stopped at any moment.
//
// Before the first file is touched, the commit is added to a journal in the repository; the journal
// is removed once the files are on disk and HEAD names the commit. While it exists the folder may
// hold files of HEAD and of any commit that it lists, and checking out any commit makes it whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/git/job.h"
#include "platform/git/library.h"
#include "platform/git/rewriting.h"

namespace gf::platform::git {

std::filesystem::path journal_path(const std::filesystem::path& folder);

class Confinement;

class Checkout {
 public:
  // `branch` is the full name of the reference that HEAD is to stand on.
  // `own_folders` are those of Command.
  Checkout(git_repository* repository, std::filesystem::path folder, std::string branch,
           std::vector<std::string> own_folders, Job& job);

  // Does what an earlier run left undone: the checkout that it began, or that of the commit it had
  // fetched into the reference `tracking`.
  void resume(const std::string& tracking);

  // Makes the tracked files those of the commit. Untracked ones are left alone, or moved aside
  // where they are in the way. When that fails, it tries to go back to the version before.
  void switch_to(const git_oid& commit);

 private:
  std::optional<git_oid> resolve(const char* reference) const;
  Tree tree_of(const git_oid& commit) const;
  bool files_match(const git_oid& commit) const;
  std::vector<git_oid> read_journal() const;
  void write_journal(const std::vector<git_oid>& commits) const;
  Diff changes(const std::optional<git_oid>& version, git_tree* wanted) const;
  void replace_outdated_files(git_diff* changes, Confinement& confinement);
  void write_missing_files(git_tree* tree);
  void check_out(const git_oid& commit);

  git_repository* repository_;
  std::filesystem::path folder_;
  std::string branch_;
  std::vector<std::string> own_folders_;
  Job& job_;
  std::vector<Rewritten> rewritten_;  // by this checkout, so far
};

}  // namespace gf::platform::git
