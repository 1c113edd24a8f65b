#include "host/command_line.h"

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdlib>

namespace gf::host {
namespace {

// CLI11's own range check converts with strtoll, which answers its largest value for any number
// past it, and so takes 99999999999999999999999 as the largest count there is. This one reads the
// same forms, but says when the number is too large to read.
CLI::Validator whole_number_in(std::int64_t least, std::int64_t most) {
  return CLI::Validator(
      [=](std::string& input) {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(input.c_str(), &end, 0);
        const bool read = !input.empty() && end == input.c_str() + input.size() && errno == 0;
        if (read && value >= least && value <= most) return std::string();
        return fmt::format("Value {} not in range {} to {}", input, least, most);
      },
      fmt::format("INT in [{} - {}]", least, most));
}

}  // namespace

std::variant<Options, ExitStatus> parse_command_line(int argc, const char* const* argv) {
  constexpr std::int64_t kDay = 24 * 60 * 60 * 1000;

  Options options;
  CLI::App app("Runs a GF game.", "gf");
  app.add_option("PROJECT", options.project, "A project folder; without it, the launcher");
  app.add_option("--write-dir", options.write_dir,
                 "Where saves, settings and logs go; default: the game's own folder in the user's "
                 "data folder")
      ->option_text("DIR");
  app.add_flag("--headless", options.headless, "No window, no sound, and frames back to back");
  app.add_option("--frames", options.frames, "Leave after N frames, counted across restarts")
      ->check(whole_number_in(0, std::numeric_limits<std::int64_t>::max()))
      ->option_text("N");
  app.add_option("--frame-time", options.frame_time,
                 "Move the game clock by exactly MS before each frame")
      ->check(whole_number_in(0, kDay))
      ->option_text("MS");
  app.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG")
      ->option_text("FILE");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? ExitStatus::Success : ExitStatus::BadUsage;
  }
  return options;
}

}  // namespace gf::host
