// libgit2 with owners for its objects and exceptions for its failures. For this folder only.
#pragma once

#include <git2.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace gf::platform::git {

inline void check(int result) {
  if (result >= 0) return;
  const git_error* error = git_error_last();
  throw std::runtime_error(error != nullptr ? error->message : "unknown failure");
}

// It is never shut down: an abandoned thread may be inside it for as long as the process lives.
inline void initialise_library() {
  static const int result = [] {
    const int users = git_libgit2_init();
    // The journal of a checkout must not outlast the objects that it names.
    return users < 0 ? users : git_libgit2_opts(GIT_OPT_ENABLE_FSYNC_GITDIR, 1);
  }();
  if (result < 0) throw std::runtime_error("the git library cannot be initialised");
}

// Made by calling a function of the library that answers through its first parameter:
//   const Tree tree(git_commit_tree, commit);
template <typename T, void (*kFree)(T*)>
class Owned {
 public:
  template <typename Make, typename... Args>
  explicit Owned(Make make, const Args&... args) {
    T* made = nullptr;
    check(make(&made, args...));
    object_.reset(made);
  }

  // Nothing where the library fails, for an object that may well be missing.
  template <typename Make, typename... Args>
  static std::optional<Owned> find(Make make, const Args&... args) {
    T* made = nullptr;
    if (make(&made, args...) < 0) return std::nullopt;
    return Owned(Adopted{}, made);
  }

  operator T*() const { return object_.get(); }

 private:
  struct Adopted {};
  Owned(Adopted /*tag*/, T* made) { object_.reset(made); }

  std::unique_ptr<T, void (*)(T*)> object_{nullptr, kFree};
};

using Commit = Owned<git_commit, git_commit_free>;
using Diff = Owned<git_diff, git_diff_free>;
using Index = Owned<git_index, git_index_free>;
using Odb = Owned<git_odb, git_odb_free>;
using Reference = Owned<git_reference, git_reference_free>;
using Remote = Owned<git_remote, git_remote_free>;
using Repository = Owned<git_repository, git_repository_free>;
using Tree = Owned<git_tree, git_tree_free>;

}  // namespace gf::platform::git
