#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resource_id.h"

namespace gf::engine {

// Finds the files of images, fonts and sounds, and collects what is wrong with them. A bad file
// never stops a game: it is complained of once, and left out.
class AssetFiles {
 public:
  using Locator = std::function<std::optional<std::filesystem::path>(ResourceId)>;

  explicit AssetFiles(Locator locator) : locator_(std::move(locator)) {}

  // Empty, after a complaint, when there is no such file. `what` is "image", "sound" or the like.
  std::optional<std::filesystem::path> find(std::string_view what, ResourceId id);

  void complain(std::string_view what, ResourceId id, const std::filesystem::path& file,
                std::string_view cause);
  void complain(std::string complaint);

  // They wait here because printing runs script code, which is not safe while text is being laid
  // out or the stage drawn.
  std::vector<std::string> take_complaints();

 private:
  Locator locator_;
  std::set<std::string> complained_;
  std::vector<std::string> waiting_;
};

}  // namespace gf::engine
