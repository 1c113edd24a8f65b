// Reading the git client's progress lines, and wording them for the player.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gf::launcher {

// Neither empty, nor an error, nor a note of a player's file that was moved aside.
bool reports_progress(std::string_view line);

// The three characters before the first "%" from `key` on; empty when there are none.
std::string_view percent_field(std::string_view line, std::string_view key);

// What stands between the first "(" and the first "kb", without blanks.
std::optional<std::string> size_field(std::string_view line);

std::string downloaded_text(double kilobytes);

}  // namespace gf::launcher
