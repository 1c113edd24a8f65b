#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gf::launcher {

// Where the game in a launcher's archive, and the one installed in a folder, update from.
struct Origins {
  std::string shipped;
  std::string installed;
};

// Two launchers may install their games under the same name, and so into the same folder; the
// origins tell the games apart. Answers both when they differ, unless the folder's repository has
// the commit that the archive holds: then it is the same game, whose repository has moved. Empty
// also when either copy names no origin or cannot be read (as when the archive was removed after
// installing): then nothing says that the folder holds another game.
std::optional<Origins> other_game_in(const std::filesystem::path& folder,
                                     const std::filesystem::path& archive);

}  // namespace gf::launcher
