/*
 * Answers from a repository's own files which URL a remote has and whether a commit is among the
 * objects. Config text is first written to a temporary file, so both forms of the URL question
 * take the same way through the library.
 */
#include "platform/git/identity.h"

#include <fmt/core.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/files.h"
#include "platform/git/library.h"

namespace gf::platform::git {
namespace {

namespace fs = std::filesystem;

using Config = Owned<git_config, git_config_free>;

// The library parses config files only from the disk.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view bytes) {
    std::string pattern = fs::temp_directory_path() / "gf-config-XXXXXX";
    // mkstemp() puts the name it chose into the pattern itself, which is why path_ is set from it
    // only afterwards.
    const FileDescriptor file(::mkstemp(pattern.data()));
    if (!file) throw std::runtime_error(fmt::format("cannot make a file like {}", pattern));
    path_ = pattern;
    if (!write_all(file, bytes)) {
      ::unlink(path_.c_str());  // no destructor runs for an object whose constructor throws
      throw std::runtime_error(fmt::format("cannot write {}", path_.string()));
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { ::unlink(path_.c_str()); }

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

std::optional<std::string> remote_url(const fs::path& config_file, const std::string& remote) {
  if (!fs::is_regular_file(config_file)) return std::nullopt;
  initialise_library();
  const Config config(git_config_open_ondisk, config_file.c_str());
  git_buf url{};
  const int found = git_config_get_string_buf(&url, config, ("remote." + remote + ".url").c_str());
  // A missing entry is an answer here. It has to be caught before check(), which throws for every
  // negative result.
  if (found == GIT_ENOTFOUND) return std::nullopt;
  check(found);
  // The text is copied out first, because the dispose call frees the buffer.
  std::string text(url.ptr, url.size);
  git_buf_dispose(&url);
  return text;
}

std::optional<std::string> remote_url_in_text(std::string_view config, const std::string& remote) {
  const TemporaryFile file(config);
  return remote_url(file.path(), remote);
}

bool holds_commit(const fs::path& folder, std::string_view commit) {
  initialise_library();
  // The library would take a shorter name and fill it up with zeros, and so look for a different
  // commit.
  if (commit.size() != GIT_OID_HEXSZ) throw std::runtime_error("a commit's name is 40 digits");
  git_oid id;
  check(git_oid_fromstrn(&id, commit.data(), commit.size()));
  // Without the no-search flag, a folder that holds no repository could be answered for by one in
  // a folder above it.
  const Repository repository(git_repository_open_ext, folder.c_str(),
                              GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr);
  const Odb objects(git_repository_odb, repository);
  return git_odb_exists(objects, &id) == 1;
}

}  // namespace gf::platform::git
