// The trees of a version, as a remote may shape them: folders shared among folders, nested deep,
// and with names that cannot be checked out. Each byte but 0xff adds an entry to the folder being
// made: its low three bits choose the name, and the rest an earlier folder (1 the last one made, 2
// the one before …), or a file for 0 and where there is no such folder. 0xff ends the folder; the
// last one made is the version's top. The check must refuse exactly what the model's walk finds.
#include <git2.h>
#include <git2/sys/mempack.h>
#include <git2/sys/repository.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/git/library.h"
#include "platform/git/tree_check.h"
#include "support/fuzz_host.h"

namespace {

namespace git = gf::platform::git;

constexpr const char* kNames[] = {"a", "b", "c", "8", ".git", "..", "GIT~1", "d"};
constexpr std::string_view kOwnFolder = "8";

bool is_refused(std::string_view name) {
  return name == ".git" || name == ".." || name == "GIT~1";
}

// A folder: for each name, the folder it names, or none for a file.
using Folder = std::map<std::string, std::optional<std::size_t>>;

// Objects live in memory. The library keeps what it has read, so each input has a repository of
// its own.
struct Repository {
  Repository() {
    git::initialise_library();
    git::check(git_odb_new(&odb));
    git_odb_backend* objects = nullptr;
    git::check(git_mempack_new(&objects));
    git::check(git_odb_add_backend(odb, objects, 1));
    git::check(git_repository_wrap_odb(&repository, odb));
  }
  Repository(const Repository&) = delete;
  Repository& operator=(const Repository&) = delete;
  ~Repository() {
    git_repository_free(repository);
    git_odb_free(odb);
  }

  git_oid write(std::string_view bytes, git_object_t type) const {
    git_oid id;
    git::check(git_odb_write(&id, odb, bytes.data(), bytes.size(), type));
    return id;
  }

  git_odb* odb = nullptr;
  git_repository* repository = nullptr;
};

std::string entry(const char* mode, const std::string& name, const git_oid& id) {
  return std::string(mode) + " " + name + '\0' +
         std::string(reinterpret_cast<const char*>(id.id), GIT_OID_RAWSZ);
}

struct Model {
  std::vector<Folder> folders;
  std::vector<std::size_t> heights;  // of each folder: how deep its folders nest
  std::vector<bool> refused;         // whether it holds a name that is refused, at any depth
};

void add_folder(Model& model, const Folder& folder) {
  std::size_t height = 0;
  bool refused = false;
  for (const auto& [name, inner] : folder) {
    refused = refused || is_refused(name);
    if (!inner) continue;
    height = std::max(height, model.heights[*inner] + 1);
    refused = refused || model.refused[*inner];
  }
  model.folders.push_back(folder);
  model.heights.push_back(height);
  model.refused.push_back(refused);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Repository repository;
  const git_oid blob = repository.write("a file", GIT_OBJECT_BLOB);

  Model model;
  std::vector<git_oid> trees;
  Folder folder;
  const auto end_folder = [&] {
    std::string bytes;
    for (const auto& [name, inner] : folder) {
      bytes += inner ? entry("40000", name, trees[*inner]) : entry("100644", name, blob);
    }
    trees.push_back(repository.write(bytes, GIT_OBJECT_TREE));
    add_folder(model, folder);
    folder.clear();
  };
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xff) {
      end_folder();
      continue;
    }
    const std::size_t back = data[i] >> 3;
    std::optional<std::size_t> inner;
    if (back != 0 && back <= trees.size()) inner = trees.size() - back;
    folder[kNames[data[i] & 7]] = inner;
  }
  end_folder();

  const Folder& top = model.folders.back();
  const auto own = top.find(std::string(kOwnFolder));
  const bool expected = model.heights.back() > git::kMaxFolderDepth || model.refused.back() ||
                        (own != top.end() && !own->second);

  const std::string commit = "tree " + std::string(git_oid_tostr_s(&trees.back())) +
                             "\nauthor A <a> 0 +0000\ncommitter A <a> 0 +0000\n\nA version\n";
  const git_oid version = repository.write(commit, GIT_OBJECT_COMMIT);
  bool refused = false;
  try {
    git::check_version(repository.repository, version, {std::string(kOwnFolder)});
  } catch (const std::runtime_error&) {
    refused = true;
  }
  if (refused != expected) std::abort();
  return 0;
}
