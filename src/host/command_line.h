#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <variant>

namespace gf::host {

enum class ExitStatus { Success = 0, Error = 1, BadUsage = 2 };

struct Options {
  std::optional<std::filesystem::path> project;
  std::optional<std::filesystem::path> write_dir;
  bool headless = false;
  std::optional<std::int64_t> frames;
  std::optional<std::int64_t> frame_time;
  std::optional<std::filesystem::path> screenshot;
};

// The status to leave with instead, when it has printed the help or what is wrong.
std::variant<Options, ExitStatus> parse_command_line(int argc, const char* const* argv);

}  // namespace gf::host
