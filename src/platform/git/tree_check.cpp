#include "platform/git/tree_check.h"

#include <fmt/core.h>
#include <strings.h>

#include <algorithm>
#include <string_view>
#include <vector>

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

}  // namespace

void TreeCheck::check_commit(const git_oid& commit) {
  const Commit found(git_commit_lookup, repository_, &commit);
  check_tree(*git_commit_tree_id(found));
}

void TreeCheck::check_history(const git_oid& tip, git_odb* have) {
  std::vector<git_oid> waiting{tip};
  std::set<std::string> seen{key_of(tip)};
  while (!waiting.empty()) {
    const git_oid id = waiting.back();
    waiting.pop_back();
    git_commit* commit = nullptr;
    // What cannot be read here, the fetch reports.
    if (git_odb_exists(have, &id) == 1 || git_commit_lookup(&commit, repository_, &id) != 0) {
      continue;
    }
    const std::unique_ptr<git_commit, void (*)(git_commit*)> owned(commit, git_commit_free);
    check_tree(*git_commit_tree_id(commit));
    for (unsigned int i = 0; i < git_commit_parentcount(commit); ++i) {
      const git_oid& parent = *git_commit_parent_id(commit, i);
      if (seen.insert(key_of(parent)).second) waiting.push_back(parent);
    }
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
    const std::string_view name = git_tree_entry_name(entry);
    if (is_refused(name)) refuse_name(levels, name);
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
        {Tree(git_tree_lookup, repository_, git_tree_entry_id(entry)), std::string(name)});
  }
}

}  // namespace gf::platform::git
