// The program gf. This is the only place that chooses real clocks and folders.
#include <fmt/core.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/device/sound_device.h"
#include "host/command_line.h"
#include "host/frame_loop.h"
#include "host/host.h"
#include "host/system_clock.h"

namespace gf::host {
namespace {

namespace fs = std::filesystem;

class BadUsage : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Beside the program, or in the nearest folder above it: a build folder lies inside the checkout.
fs::path find_installed(const fs::path& name) {
  const fs::path program = fs::canonical("/proc/self/exe");
  for (fs::path folder = program.parent_path();; folder = folder.parent_path()) {
    if (fs::is_directory(folder / name)) return folder / name;
    if (folder == folder.root_path()) break;
  }
  throw std::runtime_error(fmt::format("cannot find {} near {}", name.string(), program.string()));
}

fs::path user_data_folder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && *data_home != '\0') return fs::path(data_home) / "gf";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local/share/gf";
  throw BadUsage("HOME is not set: name a folder for saves and logs with --write-dir");
}

// The setting `game_name`, read in a script state that is dropped before the game starts: it has
// no write path yet.
std::string game_name_of(engine::Folders folders, engine::Clock& clock) {
  Host reader(std::move(folders), clock, [](std::string_view) {});
  std::string name = reader.session().game_name();
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    throw std::runtime_error(
        fmt::format("the game_name \"{}\" of the module 'settings' is no folder name", name));
  }
  return name;
}

// Each game has a folder of its own in the user's data folder, so that no two share saves,
// settings or logs. Earlier versions kept every game's data in the data folder itself, with the
// game installed in it under its name: such a game keeps its data where it is.
fs::path default_write_path(const fs::path& data_folder, const std::string& game) {
  if (is_project(data_folder / game)) return data_folder;
  return data_folder / game;
}

engine::Folders choose_folders(const Options& options, engine::Clock& clock) {
  const fs::path project = options.project ? *options.project : find_installed("loader");
  if (!is_project(project)) throw NotAProject(project);
  engine::Folders folders{.project = fs::canonical(project),
                          .framework = find_installed("res/common"),
                          .work = fs::current_path()};

  const fs::path write = options.write_dir
                             ? *options.write_dir
                             : default_write_path(user_data_folder(), game_name_of(folders, clock));
  std::error_code failure;
  fs::create_directories(write, failure);
  if (failure) throw BadUsage(fmt::format("cannot make {}: {}", write.string(), failure.message()));
  folders.write = fs::canonical(write);
  return folders;
}

void print_error(std::string_view message) {
  const std::string line = fmt::format("gf: {}\n", message);
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

ExitStatus run(const Options& options) {
  ExitStatus status = ExitStatus::Success;
  SystemClock clock(options.frame_time);
  engine::SoundDevice speaker;
  Host host(choose_folders(options, clock), clock, [&](std::string_view message) {
    print_error(message);
    status = ExitStatus::Error;
  });
  if (!options.headless) host.set_speaker(speaker);

  FrameLoop(host, options).run();
  return status;
}

ExitStatus run_program(int argc, const char* const* argv) {
  // A closed socket or a full quota is an error for the writer to handle, not the end of the game.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);

  try {
    const auto parsed = parse_command_line(argc, argv);
    if (const auto* status = std::get_if<ExitStatus>(&parsed)) return *status;
    return run(std::get<Options>(parsed));
  } catch (const NotAProject& error) {
    print_error(error.what());
    return ExitStatus::BadUsage;
  } catch (const BadUsage& error) {
    print_error(error.what());
    return ExitStatus::BadUsage;
  } catch (const std::exception& error) {
    print_error(error.what());
    return ExitStatus::Error;
  }
}

}  // namespace
}  // namespace gf::host

int main(int argc, char** argv) {
  return static_cast<int>(gf::host::run_program(argc, argv));
}
