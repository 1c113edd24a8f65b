#include "host/command_line.h"

#include <CLI/CLI.hpp>

namespace gf::host {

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
      ->check(CLI::Range(std::int64_t{0}, std::numeric_limits<std::int64_t>::max()))
      ->option_text("N");
  app.add_option("--frame-time", options.frame_time,
                 "Move the game clock by exactly MS before each frame")
      ->check(CLI::Range(std::int64_t{0}, kDay))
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
