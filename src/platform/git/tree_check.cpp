#include "platform/git/tree_check.h"

#include <fmt/core.h>
#include <strings.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "platform/git/library.h"

namespace gf::platform::git {
namespace {

std::string key_of(const git_oid& id) {
  return {reinterpret_cast<const char*>(id.id), GIT_OID_RAWSZ};
}

// What the library refuses to put into an index: a name that leads up, or that the file systems
// of some players take for the repository's own folder. It refuses such a name only while it reads
// the tree into the index, and then loses a little memory, at every start that tries the version
// again; so it is refused here, before anything is touched.
bool is_refused(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return true;
  for (const std::string_view reserved : {".git", "git~1"}) {
    if (name.size() < reserved.size() ||
        strncasecmp(name.data(), reserved.data(), reserved.size()) != 0) {
      continue;
    }
    const std::string_view rest = name.substr(reserved.size());
    if (rest.starts_with('\\') || rest.find_first_not_of(" .") == std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// A folder on the way down, and the deepest nesting found below it so far.
struct Level {
  Tree tree;
  std::string name;  // of its entry in the folder above
  std::size_t next = 0;
  std::size_t height = 0;
};

[[noreturn]] void refuse_depth() {
  throw std::runtime_error(
      fmt::format("the version's folders are nested deeper than {} levels", kMaxFolderDepth));
}

[[noreturn]] void refuse_name(const std::vector<Level>& levels, std::string_view name) {
  std::string path;
  for (std::size_t i = 1; i < levels.size(); ++i) path.append(levels[i].name).push_back('/');
  throw std::runtime_error(
      fmt::format("the version has a path that cannot be checked out: '{}{}'", path, name));
}

class TreeCheck {
 public:
  // Without names to keep, it looks at the nesting alone.
  TreeCheck(git_repository* repository, const std::vector<std::string>* own_folders)
      : repository_(repository), own_folders_(own_folders) {}

  void check_commit(const git_oid& commit) {
    const Commit found(git_commit_lookup, repository_, &commit);
    check_tree(*git_commit_tree_id(found));
  }

  void check_tree(const git_oid& root);

 private:
  void check_name(const std::vector<Level>& levels, const git_tree_entry* entry) const;

  git_repository* repository_;
  const std::vector<std::string>* own_folders_;
  std::map<std::string, std::size_t> heights_;  // of the trees checked, by id
};

void TreeCheck::check_name(const std::vector<Level>& levels, const git_tree_entry* entry) const {
  const std::string_view name = git_tree_entry_name(entry);
  if (is_refused(name)) refuse_name(levels, name);
  if (levels.size() == 1 && git_tree_entry_type(entry) != GIT_OBJECT_TREE &&
      std::find(own_folders_->begin(), own_folders_->end(), name) != own_folders_->end()) {
    throw std::runtime_error(fmt::format(
        "the version has a file '{}' where the folder keeps a folder of its own", name));
  }
}

void TreeCheck::check_tree(const git_oid& root) {
  if (heights_.contains(key_of(root))) return;
  // levels[i] is a folder i levels deep.
  std::vector<Level> levels;
  levels.push_back({Tree(git_tree_lookup, repository_, &root), ""});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == git_tree_entrycount(level.tree)) {
      const std::size_t height = level.height;
      heights_[key_of(*git_tree_id(level.tree))] = height;
      levels.pop_back();
      if (!levels.empty()) levels.back().height = std::max(levels.back().height, height + 1);
      continue;
    }
    const git_tree_entry* entry = git_tree_entry_byindex(level.tree, level.next++);
    if (own_folders_ != nullptr) check_name(levels, entry);
    if (git_tree_entry_type(entry) != GIT_OBJECT_TREE) continue;

    // The entry's folder lies levels.size() deep.
    const auto known = heights_.find(key_of(*git_tree_entry_id(entry)));
    if (known != heights_.end()) {
      if (levels.size() + known->second > kMaxFolderDepth) refuse_depth();
      level.height = std::max(level.height, known->second + 1);
      continue;
    }
    if (levels.size() > kMaxFolderDepth) refuse_depth();
    levels.push_back(
        {Tree(git_tree_lookup, repository_, git_tree_entry_id(entry)), git_tree_entry_name(entry)});
  }
}

}  // namespace

void check_version(git_repository* repository, const git_oid& commit,
                   const std::vector<std::string>& own_folders) {
  TreeCheck(repository, &own_folders).check_commit(commit);
}

void check_nesting(git_repository* repository, const git_oid& tip, git_odb* have) {
  TreeCheck nesting(repository, nullptr);
  std::vector<git_oid> waiting{tip};
  std::set<std::string> seen{key_of(tip)};
  while (!waiting.empty()) {
    const git_oid id = waiting.back();
    waiting.pop_back();
    if (git_odb_exists(have, &id) == 1) continue;
    // What cannot be read here, the fetch reports.
    const std::optional<Commit> commit = Commit::find(git_commit_lookup, repository, &id);
    if (!commit) continue;
    nesting.check_tree(*git_commit_tree_id(*commit));
    for (unsigned int i = 0; i < git_commit_parentcount(*commit); ++i) {
      const git_oid& parent = *git_commit_parent_id(*commit, i);
      if (seen.insert(key_of(parent)).second) waiting.push_back(parent);
    }
  }
}

}  // namespace gf::platform::git
