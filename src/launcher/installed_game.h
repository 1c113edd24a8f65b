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
// origins tell the games apart. Answers both when they differ. Empty when they agree, and when
// either copy names none or cannot be read (as when the archive was removed after installing):
// then nothing says that the folder holds another game.
std::optional<Origins> other_game_in(const std::filesystem::path& folder,
                                     const std::filesystem::path& archive);

}  // namespace gf::launcher
