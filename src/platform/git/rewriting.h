// Writing a changed file over the old one, which keeps its inode. Removing each changed file and
// making it anew costs the file system an inode freed and another one made for each: most of an
// update's time, when every file changes.
#pragma once

#include <git2.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

namespace gf::platform::git {

struct Rewritten {
  std::string path;  // relative to the folder
  git_oid blob;
  struct stat status;  // once written
};

// Writes the blob's bytes over the regular file at `path`. Changes nothing, and answers nullopt,
// where there is no such file of a single name: a link, or a file that is linked to elsewhere,
// would be written through, and a pipe would wait for a reader. Throws when writing fails.
std::optional<struct stat> rewrite_in_place(git_repository* repository,
                                            const std::filesystem::path& path, const git_oid& blob);

// Records what was written, so that the library knows the file for the blob's and reads it no more.
void record_in_index(git_index* index, const Rewritten& file);

}  // namespace gf::platform::git
