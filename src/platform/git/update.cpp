#include "platform/git/update.h"

#include <fmt/core.h>

#include <optional>
#include <span>

#include "platform/git/checkout.h"
#include "platform/git/library.h"
#include "platform/git/tree_check.h"

namespace gf::platform::git {
namespace {

namespace fs = std::filesystem;

// What a killed run leaves behind: locks, which would block this one, and half-received packs.
void remove_stale_files(const fs::path& git_folder) {
  for (auto walk = fs::recursive_directory_iterator(git_folder); walk != end(walk); ++walk) {
    const std::string name = walk->path().filename();
    const bool is_stale = name.ends_with(".lock") || name.starts_with("pack_git2_");
    if (is_stale && walk->is_regular_file()) fs::remove(walk->path());
  }
}

std::string checked_reference(std::string name) {
  int valid = 0;
  check(git_reference_name_is_valid(&valid, name.c_str()));
  if (valid == 0) throw std::runtime_error(fmt::format("'{}' is no valid reference", name));
  return name;
}

int go_on(void* job) {
  return static_cast<Job*>(job)->note_activity() ? 0 : GIT_EUSER;
}

// With no certificate callback, the library refuses a server that the system does not trust.
git_fetch_options fetch_options(Job& job) {
  git_fetch_options options;
  check(git_fetch_options_init(&options, GIT_FETCH_OPTIONS_VERSION));
  options.download_tags = GIT_REMOTE_DOWNLOAD_TAGS_NONE;
  options.callbacks.payload = &job;
  options.callbacks.sideband_progress = [](const char*, int, void* to) { return go_on(to); };
  options.callbacks.transfer_progress = [](const git_indexer_progress* done, void* to) {
    static_cast<Job*>(to)->report_transfer({percent_of(done->received_objects, done->total_objects),
                                            percent_of(done->indexed_objects, done->total_objects),
                                            done->received_bytes});
    return go_on(to);
  };
  return options;
}

// The library takes a local path that is not there, or not a folder, for a URL of an unknown kind,
// and says so. Answers the folder of a local remote.
std::optional<fs::path> check_local_origin(git_remote* remote) {
  std::string_view url = git_remote_url(remote);
  const bool is_file_url = url.starts_with("file://");
  if (is_file_url) url.remove_prefix(sizeof "file://" - 1);
  const std::size_t colon = url.find(':');
  const bool names_a_host = colon != std::string_view::npos && url.find('/') > colon;
  if (!is_file_url && (url.find("://") != std::string_view::npos || names_a_host)) {
    return std::nullopt;
  }

  std::error_code unreadable;
  const fs::file_status found = fs::status(fs::path(url), unreadable);
  if (!fs::exists(found)) {
    throw std::runtime_error(fmt::format("the folder {} does not exist", url));
  }
  // The library reads a repository only from a folder.
  if (!fs::is_directory(found)) throw std::runtime_error(fmt::format("{} is no folder", url));
  return fs::path(url);
}

// From a local remote, the library packs what it sends in this process, and walks each tree of it
// as deep as it goes.
void check_local_history(const fs::path& origin, const std::string& branch,
                         git_repository* repository) {
  // What cannot be opened, the download reports.
  const std::optional<Repository> source = Repository::find(git_repository_open_ext, origin.c_str(),
                                                            GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr);
  git_oid tip;
  if (!source || git_reference_name_to_id(&tip, *source, branch.c_str()) != 0) return;
  const Odb have(git_repository_odb, repository);
  check_nesting(*source, tip, have);
}

// Adds objects to the repository and changes nothing else. Answers the branch's commit.
git_oid download(git_repository* repository, const std::string& remote_name, std::string branch,
                 Job& job) {
  const Remote remote(git_remote_lookup, repository, remote_name.c_str());
  if (const std::optional<fs::path> origin = check_local_origin(remote)) {
    check_local_history(*origin, branch, repository);
  }
  char* wanted = branch.data();
  const git_strarray refspecs{&wanted, 1};
  const git_fetch_options options = fetch_options(job);
  check(git_remote_download(remote, &refspecs, &options));

  const git_remote_head** heads = nullptr;
  std::size_t count = 0;
  check(git_remote_ls(&heads, &count, remote));
  for (const git_remote_head* head : std::span(heads, count)) {
    if (head->name == branch) return head->oid;
  }
  throw std::runtime_error(fmt::format("the remote '{}' has no {}", remote_name, branch));
}

}  // namespace

void update_folder(const Command& command, Job& job) {
  initialise_library();
  const std::string local = checked_reference("refs/heads/" + command.branch);
  const std::string tracking =
      checked_reference("refs/remotes/" + command.remote + "/" + command.branch);
  const Repository repository(git_repository_open_ext, command.folder.c_str(),
                              GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr);
  remove_stale_files(command.folder / ".git");

  // Before the network, which may never answer. When it fails, a newer commit may yet succeed.
  Checkout checkout(repository, command.folder, local, command.own_folders, job);
  try {
    checkout.resume(tracking);
  } catch (const std::exception& error) {
    job.report_error(error.what());
  }

  if (!job.set_on_network(true)) return;
  const git_oid commit = download(repository, command.remote, local, job);
  if (!job.set_on_network(false)) return;

  // A commit that is refused is recorded nowhere, so that no later start looks at it again.
  check_version(repository, commit, command.own_folders);
  const Reference fetched(git_reference_create, repository, tracking.c_str(), &commit, 1, "fetch");
  checkout.switch_to(commit);
  job.report_success();
}

}  // namespace gf::platform::git
