#include "launcher/program.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/framework.h"
#include "engine/engine.h"
#include "engine/local_time.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "launcher/git_client_module.h"
#include "launcher/installed_game.h"
#include "launcher/progress_text.h"
#include "launcher/unpacking.h"
#include "platform/git/client.h"

namespace gf::launcher {
namespace {

using core::framework;
using script::nil;
using script::State;
using script::Table;
using script::Value;

constexpr std::uint32_t kShippedArchive = 0x26000001;
constexpr const char* kArchiveCopy = "z";
constexpr const char* kUpdateLog = "log/update.log";

// Fixed when the module loads.
struct Game {
  std::string name;
  std::string folder;
  std::string marker;  // "/" and the name of a sub-folder
};

// What the lines of one progress text have said so far.
struct Progress {
  std::optional<script::Integer> percent;
  std::optional<std::string> size;
  script::Variable check_percent;
};

void show_status(State state, const char* tips) {
  framework(state)["call"]("update_process_ui", nil, nil, tips);
}

// Updating and starting what another launcher has installed under the same name would start a game
// that is not this launcher's.
bool holds_another_game(State state) {
  const Game& game = state.instance<Game>();
  const auto archive = engine::resource_path(state, engine::ResourceId{kShippedArchive});
  const std::optional<Origins> origins = other_game_in(game.folder, archive.value_or(""));
  if (!origins) return false;
  state.print(fmt::format(
      "--== {} holds another game, from {}; this launcher's comes from {}. Give it a game_name of "
      "its own in script/settings.lua",
      game.folder, origins->installed, origins->shipped));
  framework(state)["errorLog"]("another game is installed as", game.name);
  show_status(state, "安装目录中已有另一个游戏");
  return true;
}

void check_local(State state) {
  const Table gf = framework(state);
  const Game& game = state.instance<Game>();
  show_status(state, "正在检查本地文件");
  if (!gf["IsDirExist"](game.folder + game.marker)) {
    gf["call"]("loader_create");
  } else if (holds_another_game(state)) {
    return;
  }
  // The game is whole by now, so the copy that it came from can go. A kill before that leaves it
  // to the next start.
  gf["RemoveFile"](gf["WritePath"](kArchiveCopy));
  gf["call"]("loader_update");
}

// Where a player's file went belongs in the log as well as on the console. The game's start empties
// the game log, so the line goes to a log of the updates too, which nothing empties.
void log_kept_file(State state, std::string_view line) {
  const Table gf = framework(state);
  gf["Log"]("INFO", line);
  gf["MakeDirIfNotExist"]("log/");
  const auto path = gf["WritePath"](kUpdateLog).as<std::string>();
  const std::int64_t now = engine::Engine::of(state).clock().wall_seconds();
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file << engine::local_time_text(now, "%Y/%m/%d %H:%M:%S") << ' ' << line << '\n' << std::flush;
  if (!file) state.print("Warning: cannot write the log file " + path);
}

void install(State state) {
  const Table gf = framework(state);
  const Value archive = gf["LoadFile"](kShippedArchive);
  if (!archive) script::fail("the launcher has no game to install: image/0001.mcf is missing");
  const Value copy = gf["WritePath"](kArchiveCopy);
  gf["WriteFile"](copy, archive);

  const Game& game = state.instance<Game>();
  const std::filesystem::path marker = std::filesystem::path(game.marker).filename();
  if (const auto kept = unpack(copy.as<std::string>(), game.folder, marker)) {
    const std::string line = fmt::format("{}the player's \"{}\" is now \"{}\"",
                                         platform::git::kKeptLine, marker.string(), *kept);
    state.print(line);
    log_kept_file(state, line);
  }
}

void start_update(State state) {
  const Table gf = framework(state);
  show_status(state, "正在检查更新");
  gf["add_cmd"](state.instance<Game>().folder, gf["api"]["git_fetch_cb"], "fetch", "origin",
                "master");
}

Value read_percent(State state, std::optional<std::string_view> line,
                   std::optional<std::string_view> key) {
  const Value number = state.to_number(state.value(line && key ? percent_field(*line, *key) : ""));
  return number ? number : state.value(0);
}

void read_line(State state, std::string_view line, Progress& progress) {
  const auto percent = [&](const char* key) {
    return framework(state)["call"]("format_percent", line, key);
  };
  if (auto size = size_field(line)) progress.size = std::move(size);
  const double mean = (percent("net").as<double>() + percent("idx").as<double>()) / 2;
  progress.percent = std::llround(std::floor(mean));
  progress.check_percent.set(percent("chk"));
}

// A failed fetch leaves the installed version, which plays offline. Only a checkout that could be
// neither completed nor undone, as on a full disk, leaves a folder that must not be started.
void start_game(State state) {
  const Game& game = state.instance<Game>();
  if (platform::git::has_unfinished_checkout(game.folder)) {
    state.print("--== update unfinished, not starting", game.folder);
    framework(state)["errorLog"]("update unfinished", game.folder);
    show_status(state, "更新未能完成，请检查磁盘空间后重新启动");
  } else {
    framework(state)["Restart"](game.name, game.folder);
  }
}

void on_fetch_progress(State state, std::string_view text) {
  const Table gf = framework(state);
  Progress progress{.check_percent = script::Variable(state.value(nil))};
  for (const Value line : gf["string_split"](text, "\n").elements()) {
    state.print(line);
    if (line.text().starts_with(platform::git::kKeptLine)) log_kept_file(state, line.text());
    if (reports_progress(line.text())) read_line(state, line.text(), progress);
    gf["call"]("update_process_ui", progress.percent, progress.size, nil,
               progress.check_percent.get());
  }

  if (gf["get_git_state"]() == "idle") {
    start_game(state);
    gf["cmd_end"]();
  }
}

}  // namespace

void open_program(State state) {
  const Value gf = state.require("gf");
  Game& game = state.instance<Game>();
  game.name = engine::game_name(state);
  game.folder = gf["WritePath"](game.name).as<std::string>();
  std::replace(game.folder.begin(), game.folder.end(), '\\', '/');
  game.marker = state.require("ok").as<std::string>();
  // A version with a file in its place would have every start unpack the archive again.
  state.instance<OwnFolders>().names = {std::filesystem::path(game.marker).filename()};

  const script::Library api(gf["api"].as<Table>(), "p_loader");
  api.define("loader_init", [](State in) { framework(in)["start_program"]("loader_check_local"); });
  api.define("loader_check_local", check_local);
  api.define("loader_create", install);
  api.define("loader_update", start_update);
  api.define("format_percent", read_percent);
  api.define("git_fetch_cb", on_fetch_progress);
  api.define("update_process_ui", [] {});
}

}  // namespace gf::launcher
