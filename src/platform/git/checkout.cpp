#include "platform/git/checkout.h"

#include <set>
#include <sstream>

#include "platform/files.h"
#include "platform/git/players_files.h"
#include "platform/git/rewriting.h"
#include "platform/git/tree_check.h"

namespace gf::platform::git {
namespace {

namespace fs = std::filesystem;

// Together with the folders that this leaves empty.
void remove_file(const fs::path& folder, fs::path relative) {
  for (; !relative.empty(); relative = relative.parent_path()) {
    std::error_code stays;
    fs::remove(folder / relative, stays);
    if (stays) return;
  }
}

bool is_plain_file(std::uint16_t mode) {
  return mode == GIT_FILEMODE_BLOB || mode == GIT_FILEMODE_BLOB_EXECUTABLE;
}

}  // namespace

// A commit's paths come from the remote, and links among them may lead anywhere. The folders that
// are found to be real are remembered, since changed files share them.
class Confinement {
 public:
  explicit Confinement(fs::path folder) : folder_(std::move(folder)) {}

  bool holds(const fs::path& relative) {
    fs::path path;
    for (const fs::path& component : relative) {
      if (!path.empty() && !real_folders_.contains(path)) {
        std::error_code missing;
        if (!fs::is_directory(fs::symlink_status(folder_ / path, missing))) return false;
        real_folders_.insert(path);
      }
      if (component.has_root_path() || component == ".." || component == ".git") return false;
      path /= component;
    }
    return true;
  }

 private:
  fs::path folder_;
  std::set<fs::path> real_folders_;
};

fs::path journal_path(const fs::path& folder) {
  return folder / ".git/UNFINISHED_CHECKOUT";
}

Checkout::Checkout(git_repository* repository, fs::path folder, std::string branch,
                   std::vector<std::string> own_folders, Job& job)
    : repository_(repository),
      folder_(std::move(folder)),
      branch_(std::move(branch)),
      own_folders_(std::move(own_folders)),
      job_(job) {}

void Checkout::resume(const std::string& tracking) {
  const std::vector<git_oid> begun = read_journal();
  if (!begun.empty()) return switch_to(begun.back());

  const std::optional<git_oid> head = resolve("HEAD");
  const std::optional<git_oid> fetched = resolve(tracking.c_str());
  if (head && fetched && git_graph_descendant_of(repository_, &*fetched, &*head) == 1) {
    switch_to(*fetched);
  }
}

void Checkout::switch_to(const git_oid& commit) {
  // As it was recorded, perhaps by an earlier version of this.
  check_version(repository_, commit, own_folders_);
  const std::optional<git_oid> before = resolve("HEAD");
  const bool is_current = before && git_oid_equal(&*before, &commit) != 0;
  if (is_current && !fs::exists(journal_path(folder_)) && files_match(commit)) return;

  try {
    check_out(commit);
  } catch (const std::exception&) {
    try {
      if (before && !is_current) check_out(*before);
    } catch (const std::exception& error) {
      job_.report_error(error.what());
    }
    throw;
  }
}

std::optional<git_oid> Checkout::resolve(const char* reference) const {
  git_oid commit;
  if (git_reference_name_to_id(&commit, repository_, reference) != 0) return std::nullopt;
  return commit;
}

Tree Checkout::tree_of(const git_oid& commit) const {
  return Tree(git_commit_tree, Commit(git_commit_lookup, repository_, &commit));
}

bool Checkout::files_match(const git_oid& commit) const {
  git_diff_options options;
  check(git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION));
  // Unpacked files have to be read once; from then on their sizes and times are enough.
  options.flags = GIT_DIFF_UPDATE_INDEX;
  const Diff changes(git_diff_tree_to_workdir_with_index, repository_, tree_of(commit), &options);
  return git_diff_num_deltas(changes) == 0;
}

std::vector<git_oid> Checkout::read_journal() const {
  std::istringstream lines(read_file(journal_path(folder_)).value_or(""));
  std::vector<git_oid> commits;
  for (std::string line; std::getline(lines, line);) {
    git_oid commit;
    if (git_oid_fromstrp(&commit, line.c_str()) == 0) commits.push_back(commit);
  }
  return commits;
}

void Checkout::write_journal(const std::vector<git_oid>& commits) const {
  std::string text;
  for (const git_oid& commit : commits) text.append(git_oid_tostr_s(&commit)).push_back('\n');
  replace_file(journal_path(folder_), text);
}

Diff Checkout::changes(const std::optional<git_oid>& version, git_tree* wanted) const {
  if (!version) return Diff(git_diff_tree_to_tree, repository_, nullptr, wanted, nullptr);
  return Diff(git_diff_tree_to_tree, repository_, tree_of(*version), wanted, nullptr);
}

// A file that both versions have, and of the same kind, is written over. What is in the way of
// that, and every other file of the old version, is removed for the library to write.
void Checkout::replace_outdated_files(git_diff* changes, Confinement& confinement) {
  for (std::size_t i = 0; i < git_diff_num_deltas(changes); ++i) {
    const git_diff_delta& change = *git_diff_get_delta(changes, i);
    if (change.status == GIT_DELTA_ADDED || !confinement.holds(change.old_file.path)) continue;
    const bool can_rewrite = change.status == GIT_DELTA_MODIFIED &&
                             is_plain_file(change.old_file.mode) &&
                             change.new_file.mode == change.old_file.mode;
    if (can_rewrite) {
      const std::optional<struct stat> written =
          rewrite_in_place(repository_, folder_ / change.new_file.path, change.new_file.id);
      if (written) {
        rewritten_.push_back({change.new_file.path, change.new_file.id, *written});
        job_.report_checkout(percent_of(rewritten_.size(), git_diff_num_deltas(changes)));
        continue;
      }
    }
    remove_file(folder_, change.old_file.path);
  }
}

// With the tree as its own baseline, all that the library does is write what is missing or damaged.
// Given the old version as baseline, it can delete a file that an interrupted run put in place of a
// folder, and it reads and hashes every file that it is about to overwrite.
void Checkout::write_missing_files(git_tree* tree) {
  const Index index(git_repository_index, repository_);
  check(git_index_read_tree(index, tree));
  // The index must not call a file the new version's before its bytes are sure to last: a file
  // that lost them when the machine stopped would keep its new size and time, and pass for whole.
  if (!rewritten_.empty()) flush_file_system(folder_);
  for (const Rewritten& file : rewritten_) record_in_index(index, file);
  check(git_index_write(index));

  struct Progress {
    Job& job;
    std::size_t rewritten;
  } progress{job_, rewritten_.size()};
  git_checkout_options options;
  check(git_checkout_options_init(&options, GIT_CHECKOUT_OPTIONS_VERSION));
  options.checkout_strategy = GIT_CHECKOUT_FORCE;
  options.baseline = tree;
  options.disable_filters =
      1;  // a game gets the committed bytes, whatever the player's git prefers
  options.progress_payload = &progress;
  options.progress_cb = [](const char* /*path*/, std::size_t done, std::size_t total, void* to) {
    const Progress& so_far = *static_cast<Progress*>(to);
    so_far.job.report_checkout(percent_of(so_far.rewritten + done, so_far.rewritten + total));
  };
  check(git_checkout_tree(repository_, reinterpret_cast<git_object*>(tree), &options));
}

void Checkout::check_out(const git_oid& commit) {
  const Tree tree = tree_of(commit);
  std::vector<git_oid> begun = read_journal();
  const std::optional<git_oid> head = resolve("HEAD");

  // The folder holds files of these versions, and the player's.
  std::vector<Tree> versions;
  if (head) versions.push_back(tree_of(*head));
  for (const git_oid& version : begun) versions.push_back(tree_of(version));
  const Diff from_head = changes(head, tree);
  PlayersFiles players(folder_, {versions.begin(), versions.end()}, tree, from_head, job_);
  players.move_files_aside();

  std::erase_if(begun, [&](const git_oid& other) { return git_oid_equal(&other, &commit) != 0; });
  begun.push_back(commit);
  write_journal(begun);

  rewritten_.clear();
  Confinement confinement(folder_);
  replace_outdated_files(from_head, confinement);
  for (const git_oid& version : begun) replace_outdated_files(changes(version, tree), confinement);
  players.move_folders_aside();
  write_missing_files(tree);
  const Reference moved(git_reference_create, repository_, branch_.c_str(), &commit, 1, "update");
  check(git_repository_set_head(repository_, branch_.c_str()));

  flush_file_system(folder_);
  fs::remove(journal_path(folder_));
}

}  // namespace gf::platform::git
