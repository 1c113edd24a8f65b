// Trees that come from a remote, checked before the library is given them.
//
// The library walks a tree by recursion, one call for each level of folders, on the stack of the
// thread that asks; so a tree nested deep enough overflows it, and a commit recorded with such a
// tree stops every start that looks at it again. The checks are a loop over an explicit stack, and
// they look at each distinct tree once, however often the versions share it.
#pragma once

#include <git2.h>

#include <cstddef>
#include <string>
#include <vector>

namespace gf::platform::git {

// Far deeper than a game's folders go, and shallow enough for the library's walks on any thread.
inline constexpr std::size_t kMaxFolderDepth = 256;

// Throws std::runtime_error where the commit's tree cannot be checked out: where its folders are
// nested deeper than kMaxFolderDepth, where it has a name that the library refuses, and where it
// has anything but a folder at the top under one of `own_folders`, the names of the folders that
// the owner of the folder keeps there.
void check_version(git_repository* repository, const git_oid& commit,
                   const std::vector<std::string>& own_folders);

// Throws std::runtime_error where a commit that leads to `tip` and that `have` lacks has folders
// nested deeper than kMaxFolderDepth. A fetch from this repository into that one reads those
// commits, in the fetching process when the remote is a local folder; their files do not matter.
void check_nesting(git_repository* repository, const git_oid& tip, git_odb* have);

}  // namespace gf::platform::git
