/*
 * Connects GF's logging functions to the console, the game and battle logs, and a separate file
 * for table dumps. Opening the module prepares the folder and files first and then defines the
 * functions. A log line travels from GF.Log through write_line to the GameLog kept in the state,
 * which picks its channel by GF.isBattleLog. Table dumps pass through GF.show_table and
 * GF.common_print instead. Steps call each other through GF, so a function that a game has
 * replaced takes effect here as well.
 */
#include "core/log/logging.h"

#include "core/framework.h"
#include "core/log/dumps.h"
#include "core/log/game_log.h"
#include "core/log/helpers.h"
#include "engine/engine.h"
#include "engine/settings.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;
using script::Values;

constexpr script::RegistryKey kErrorLog{"the framework's errorLog"};

// Reports go to the console and not to the log, so a log that cannot be written does not try to
// log its own failure.
GameLog::ReportFailure failure_reporter(State state) {
  return
      [=](const std::string& path) { state.print("Warning: cannot write the log file " + path); };
}

// Servers and desktop clients have logging; any other client needs both the GF flag and a
// CLIENT_VERSION of 0.
bool build_has_logging(State state) {
  const Table gf = framework(state);
  if (gf["isServer"]() || gf["GetOS"]() == engine::kDesktop) return true;
  return gf["isKorvath"] && state.globals()["CLIENT_VERSION"] == 0;
}

bool is_enabled(State state) {
  return static_cast<bool>(framework(state)["IsLogEnable"]());
}

void print_if_enabled(State state, Values args) {
  if (is_enabled(state)) state.print(args);
}

void log_error(State state, Values args) {
  if (!is_enabled(state)) return;
  state.print("error:", args);
  framework(state)["Log"]("ERROR", args);
}

// Tables, coroutines and userdata are left out, and each other argument is followed by a blank:
// "hp", a table and 5 give "hp 5 ". Whether logging is enabled is not asked here, so callers that
// care must ask first.
void write_line(State state, std::string_view level, Values args) {
  std::string message;
  for (const Value arg : args) {
    if (arg.is_table() || arg.is_coroutine() || arg.is_userdata()) continue;
    message.append(arg.text()).append(" ");
  }
  const bool in_battle = static_cast<bool>(framework(state)["isBattleLog"]);
  state.instance<GameLog>().write(in_battle, level, message, failure_reporter(state));
}

void switch_battle_log(State state, Value open) {
  framework(state).set("isBattleLog", open);
  // Closing is enough, since the next battle line opens the file again.
  if (open.is_false()) state.instance<GameLog>().close_battle_log();
}

// To an open file of the script library, or else to the console.
void print_to(State state, Value text, Value file) {
  if (!file) return state.print(text);
  file["write"](file, text.text(), "\n");
  file["flush"](file);
}

void show_table(State state, Value table, Value file, bool hide_records) {
  if (!is_enabled(state)) return;
  const Value print_line = framework(state)["common_print"];
  dump_sorted(table, hide_records, [&](const std::string& line) {
    const script::Scope scope(state);
    print_line(line, file);
  });
}

void log_table(State state, Value table, Value hide_records) {
  const Value file = state.globals()["logtablefile"];
  if (!file || !is_enabled(state)) return;
  const Table gf = framework(state);
  const GameLog& log = state.instance<GameLog>();
  // The id shown is the one that the next log line will take, which places the dump between two
  // lines of the log.
  gf["common_print"](gf["isBattleLog"] ? fmt::format("battlelogID:{}", log.next_battle_id())
                                       : fmt::format("logID{}", log.next_game_id()),
                     file);
  // Records are hidden unless the argument is exactly false, so leaving it out hides them.
  gf["show_table"](table, file, !hide_records.is_false());
}

void print_indented(State state, Value table, std::optional<std::uint16_t> indent, Value given,
                    Values extra) {
  const Value print_line = given ? given : state.globals()["print"];
  dump_indented(table, indent.value_or(0), [&](const std::string& line) {
    const script::Scope scope(state);
    print_line(line, extra);
  });
}

// The folder is named by the wall clock in seconds, so two dumps with the same prefix within one
// second share it.
std::string make_dump_folder(State state, Value prefix) {
  const std::string folder = fmt::format("{}{}/", prefix.as<std::string_view>(),
                                         engine::Engine::of(state).clock().wall_seconds());
  framework(state)["MakeDir"](folder);
  return folder;
}

void dump_to_file(State state, Value message, Value name, Value prefix,
                  std::optional<std::string> folder) {
  if (!folder) folder = make_dump_folder(state, prefix);
  const std::string path = fmt::format("{}{}.log", *folder, name.text());
  // System calls end a path at the first NUL, so such a name would open a different file from the
  // one asked for.
  if (path.find('\0') != std::string::npos) return;
  std::ofstream file(path, std::ios::binary);
  if (file) dump_indented(message, 0, [&](const std::string& line) { file << line << "\r\n"; });
}

void open_files(State state) {
  const Table gf = framework(state);
  gf["MakeDirIfNotExist"]("log/");
  const auto folder = gf["WritePath"]("log/").as<std::string>();
  GameLog& log = state.emplace_instance<GameLog>(folder, engine::Engine::of(state).clock());

  std::error_code unreadable;
  // Files left by an earlier run are removed from number 1 up to the first gap. File 0 needs no
  // removal because start() empties it. With the error code, a failing check reads as "not there"
  // and ends the loop instead of throwing.
  for (int number = 1; std::filesystem::exists(log.game_file_path(number), unreadable); ++number) {
    const script::Scope scope(state);
    gf["RemoveFile"](log.game_file_path(number));
  }
  log.start(failure_reporter(state));

  // A file of the script library, since games write to it too.
  const std::string table_log = folder + "logtable.txt";
  const Value file = state.require("io")["open"](table_log, "w");
  // If opening failed, the global is left without a file, and log_table then does nothing.
  state.globals().set("logtablefile", file);
  if (!file) failure_reporter(state)(table_log);
}

}  // namespace

bool prints_what_it_logs(State state, Value error_log) {
  return error_log == state.stored(kErrorLog) && is_enabled(state);
}

Table open_logging(State state) {
  const script::Library gf = exports(state);
  gf.table().set("isBattleLog", false);
  // The files must be open before GF.Log can be called, since write_line expects the GameLog to
  // exist in the state.
  open_files(state);

  gf.define("IsLogEnable", build_has_logging);
  gf.define("log", print_if_enabled);
  gf.define("debugLog", print_if_enabled);
  gf.define("errorLog", log_error);
  // Kept at once, before a game can put its own function in GF.errorLog; prints_what_it_logs
  // compares against this one.
  state.store(kErrorLog, gf.table()["errorLog"]);
  gf.define("Log", write_line);
  gf.define("openBattleLog", switch_battle_log);
  gf.define("common_print", print_to);
  gf.define("show_table", show_table);
  gf.define("logtable", log_table);
  gf.define("tabPrint", print_indented);
  gf.define("logMsg", dump_to_file);
  define_text_helpers(gf);
  define_id_stubs(gf);
  return gf.table();
}

}  // namespace gf::core
