/*
 * Overwrites a file with the bytes of a blob while keeping the file itself, and brings the index
 * up to date with it. rewrite_in_place() answers the file's status after the write, or nothing
 * where it left the path untouched; record_in_index() copies such a status into the entry of the
 * same path.
 */
#include "platform/git/rewriting.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <system_error>

#include "platform/file_descriptor.h"
#include "platform/files.h"
#include "platform/git/library.h"

namespace gf::platform::git {
namespace {

using Blob = Owned<git_blob, git_blob_free>;

// Call it straight after the failed call, before anything else can change errno.
[[noreturn]] void fail(const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(),
                          fmt::format("cannot write {}", path.string()));
}

git_index_time index_time(const timespec& time) {
  return {static_cast<std::int32_t>(time.tv_sec), static_cast<std::uint32_t>(time.tv_nsec)};
}

}  // namespace

std::optional<struct stat> rewrite_in_place(git_repository* repository,
                                            const std::filesystem::path& path,
                                            const git_oid& blob) {
  // A link in the last place is refused, and a pipe without a reader fails at once instead of
  // blocking.
  const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (!file || ::fstat(file.get(), &status) != 0) return std::nullopt;
  // A file with a second hard link would change under its other name as well.
  if (!S_ISREG(status.st_mode) || status.st_nlink != 1) return std::nullopt;

  // Looked up before the first byte is written, so a missing blob throws with the file still
  // whole.
  const Blob content(git_blob_lookup, repository, &blob);
  const std::string_view bytes(static_cast<const char*>(git_blob_rawcontent(content)),
                               static_cast<std::size_t>(git_blob_rawsize(content)));
  // Over the old bytes, and cut to length after: a file cut to nothing first would have the file
  // system write it out at once when it is closed, as it guards files that programs replace so.
  if (!write_all(file, bytes) || ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
      ::fstat(file.get(), &status) != 0) {
    // The file may be half written by now, so this cannot be answered with nothing, as the
    // refusals above are.
    fail(path);
  }
  return status;
}

void record_in_index(git_index* index, const Rewritten& file) {
  const git_index_entry* known = git_index_get_bypath(index, file.path.c_str(), 0);
  // The status vouches only for the blob that was written, so an entry that names another one
  // keeps its own.
  if (known == nullptr || git_oid_equal(&known->id, &file.blob) == 0) return;
  git_index_entry entry = *known;
  entry.ctime = index_time(file.status.st_ctim);
  entry.mtime = index_time(file.status.st_mtim);
  entry.dev = static_cast<std::uint32_t>(file.status.st_dev);
  entry.ino = static_cast<std::uint32_t>(file.status.st_ino);
  entry.uid = file.status.st_uid;
  entry.gid = file.status.st_gid;
  // The index keeps the low 32 bits of a size: 4294967301 bytes are recorded as 5.
  entry.file_size = static_cast<std::uint32_t>(file.status.st_size);
  check(git_index_add(index, &entry));
}

}  // namespace gf::platform::git
