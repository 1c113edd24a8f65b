/*
 * Reads and writes whole files with POSIX calls, going on after interrupted and partial ones.
 * Replacing a file goes through a temporary neighbour that is flushed and then renamed; creating
 * one writes in place and leaves the flush to a later call for the whole file system. Causes
 * travel in errno, which has to be read before another call can change it.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>

#include <system_error>

#include "platform/file_descriptor.h"

namespace gf::platform {
namespace {

// The cause is passed by value, since building the message may change errno.
[[noreturn]] void fail(std::string_view action, const std::filesystem::path& path, int cause) {
  throw std::system_error(cause, std::generic_category(),
                          fmt::format("cannot {} {}", action, path.string()));
}

}  // namespace

bool write_all(const FileDescriptor& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
    // An interrupted call wrote nothing, so the same bytes are tried again.
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  // ENOTDIR means that a parent in the path is no folder, so the file cannot exist either.
  if (!file && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  struct stat status {};
  if (!file || ::fstat(file.get(), &status) != 0) fail("read", path, errno);
  // A folder can be opened for reading too, so the kind has to be checked.
  if (!S_ISREG(status.st_mode)) return std::nullopt;

  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno != EINTR) fail("read", path, errno);
    // The file became shorter after its size was taken. With 60 of 100 bytes read, this cuts the
    // string to 60 and so ends the loop.
    if (count == 0) bytes.resize(filled);
    if (count > 0) filled += static_cast<std::size_t>(count);
  }
  return bytes;
}

void replace_file(const std::filesystem::path& path, std::string_view bytes) {
  // The temporary file must be in the same folder, because a rename cannot cross file systems. A
  // bare name has an empty parent, hence the ".".
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // Always the same name, so that what a killed process leaves behind does not pile up.
  const std::filesystem::path temporary = folder / ("." + path.filename().string() + ".new");

  // O_TRUNC clears a leftover file, and O_NOFOLLOW refuses a link under the temporary name.
  const FileDescriptor file(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!file) fail("write", path, errno);
  // The flush comes before the rename; otherwise a crash could leave the new name on a file
  // without its bytes.
  if (!write_all(file, bytes) || ::fsync(file.get()) != 0 ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    // Saved because unlink may overwrite errno.
    const int cause = errno;
    ::unlink(temporary.c_str());
    fail("write", path, cause);
  }

  // The rename lasts once the folder is flushed. Some file systems cannot flush one (EINVAL).
  const FileDescriptor entries(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (entries && ::fsync(entries.get()) != 0 && errno != EINVAL) fail("write", path, errno);
}

void create_file(const std::filesystem::path& path, std::string_view bytes) {
  const auto create = [&] {
    // O_EXCL fails on whatever has the name already, even a dangling link, so nothing is written
    // through it.
    return FileDescriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  };
  FileDescriptor file = create();
  // Removal needs write permission on the folder, not on the file, so a read-only file is no
  // obstacle.
  if (!file && errno == EEXIST && ::unlink(path.c_str()) == 0) file = create();
  if (!file || !write_all(file, bytes)) fail("write", path, errno);
}

void flush_file_system(const std::filesystem::path& folder) {
  const FileDescriptor entries(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // One syncfs covers the whole file system, which spares an fsync for each file.
  if (!entries || ::syncfs(entries.get()) != 0) fail("flush", folder, errno);
}

}  // namespace gf::platform
