#include "launcher/installed_game.h"

#include <cctype>
#include <map>
#include <set>

#include "launcher/unpacking.h"
#include "platform/git/identity.h"
#include "platform/zip_archive.h"

namespace gf::launcher {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRemote = "origin";

// The few files of the archive's repository that say which game it is.
class ShippedRepository {
 public:
  explicit ShippedRepository(const fs::path& archive) {
    const platform::ZipArchive entries(archive);
    const std::vector<std::string> names = entries.names();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::optional<fs::path> path = entry_path(names[i]);
      if (path && path->begin() != path->end() && *path->begin() == ".git") {
        const std::string name = path->lexically_relative(".git");
        if (kWanted.contains(name) || name.starts_with("refs/heads/")) {
          files_[name] = entries.read(i);
        }
      }
    }
  }

  std::optional<std::string> origin() const {
    const auto config = files_.find("config");
    if (config == files_.end()) return std::nullopt;
    return platform::git::remote_url_in_text(config->second, kRemote);
  }

  // What HEAD stands on, as a fresh clone writes it: a branch, in a file of its own or among the
  // packed references.
  std::optional<std::string> commit() const {
    const std::string head = text_of("HEAD");
    constexpr std::string_view kSymbolic = "ref: ";
    if (!head.starts_with(kSymbolic)) return head.empty() ? std::nullopt : std::optional(head);
    const std::string branch = head.substr(kSymbolic.size());
    if (std::string loose = text_of(branch); !loose.empty()) return loose;

    const std::string packed = text_of("packed-refs");
    for (std::size_t at = 0; at < packed.size();) {
      const std::size_t end = std::min(packed.find('\n', at), packed.size());
      const std::string_view line = std::string_view(packed).substr(at, end - at);
      if (line.ends_with(" " + branch)) return std::string(line.substr(0, line.find(' ')));
      at = end + 1;
    }
    return std::nullopt;
  }

 private:
  static inline const std::set<std::string> kWanted = {"config", "HEAD", "packed-refs"};

  std::string text_of(const std::string& name) const {
    const auto found = files_.find(name);
    if (found == files_.end()) return {};
    std::string text = found->second;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
  }

  std::map<std::string, std::string> files_;
};

}  // namespace

std::optional<Origins> other_game_in(const fs::path& folder, const fs::path& archive) {
  try {
    if (!fs::is_regular_file(archive)) return std::nullopt;
    const ShippedRepository shipped(archive);
    const std::optional<std::string> shipped_origin = shipped.origin();
    const std::optional<std::string> installed =
        platform::git::remote_url(folder / ".git/config", kRemote);
    if (!shipped_origin || !installed || installed == shipped_origin) return std::nullopt;

    // The same game, whose repository has moved since it was installed.
    const std::optional<std::string> commit = shipped.commit();
    if (commit && platform::git::holds_commit(folder, *commit)) return std::nullopt;
    return Origins{*shipped_origin, *installed};
  } catch (const std::runtime_error&) {
    // A damaged copy states nothing. The update reports a damaged repository, and a first install
    // a damaged archive.
    return std::nullopt;
  }
}

}  // namespace gf::launcher
