// Trees that come from a remote, checked before the library is given them.
//
// The library walks a tree by recursion, one call for each level of folders, on the stack of the
// thread that asks; so a tree nested deep enough overflows it, and a commit recorded with such a
// tree stops every start that looks at it again. The check is a loop over an explicit stack, and it
// looks at each distinct tree once, however often the versions share it.
#pragma once

#include <git2.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace gf::platform::git {

// Far deeper than a game's folders go, and shallow enough for the library's walks on any thread.
inline constexpr std::size_t kMaxFolderDepth = 256;

class TreeCheck {
 public:
  explicit TreeCheck(git_repository* repository) : repository_(repository) {}

  // Throws std::runtime_error where the commit's tree has folders nested deeper than
  // kMaxFolderDepth, or a name that cannot be checked out.
  void check_commit(const git_oid& commit);

  // The same of every commit that leads to `tip` and that `have` lacks: what a fetch from this
  // repository into that one reads, in the fetching process when the remote is a local folder.
  void check_history(const git_oid& tip, git_odb* have);

 private:
  void check_tree(const git_oid& tree);

  git_repository* repository_;
  std::map<std::string, std::size_t> heights_;  // of the trees checked, by id
};

}  // namespace gf::platform::git
