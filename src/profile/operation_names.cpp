/*
 * Recovers an operation's name from the source line that defines it. `real_name` turns a title
 * into candidate files, reads the given line from the first that exists and looks for a name in
 * it. If a step finds nothing, the name stays "f". Scripts loaded from text are located through
 * the global that `publish_script_folders` sets, so that must run first.
 */
#include "profile/operation_names.h"

#include <fstream>
#include <vector>

#include "engine/engine.h"
#include "profile/output.h"

namespace gf::profile {
namespace {

namespace fs = std::filesystem;
using script::State;

constexpr std::pair<const char*, const char*> kScriptFolders[] = {
    {"c_", "03_ui_component"}, {"p_", "04_program"}, {"a_", "05_anim"},
    {"n_", "06_notify"},       {"t_", "07_task"},
};
// Must equal the length of the prefixes above, since the lookup cuts this many characters from a
// script's name.
constexpr std::size_t kPrefixSize = 2;

// Where the scripts lie that were loaded from text under their bare names.
constexpr std::string_view kTextScriptsRoot = "../../project/korvath/script";
constexpr std::string_view kTextChunkOpening = "[string \"";
constexpr std::string_view kTextChunkClosing = "\"]";

// The candidates are tried in order. There are none when the prefix is unknown.
struct ScriptFile {
  std::string name;
  std::vector<fs::path> candidates;
};

// `[string "c_bag"]` becomes "c_bag.lua", and its prefix "c_" leads to the folder
// "03_ui_component". The caller has checked the opening, which is removed blindly here.
ScriptFile file_of_text_chunk(State state, std::string_view source) {
  source.remove_prefix(kTextChunkOpening.size());
  if (source.ends_with(kTextChunkClosing)) source.remove_suffix(kTextChunkClosing.size());
  ScriptFile file{fmt::format("{}.lua", source), {}};
  // Reads the global and not the constant table, so changes that scripts make to it count.
  const script::Value folder = state.globals()["PREFIX_TO_FILEPATH"][source.substr(0, kPrefixSize)];
  if (folder) {
    file.candidates = {
        work_path(state, fmt::format("{}/{}/{}", kTextScriptsRoot, folder.text(), file.name))};
  }
  return file;
}

// The chunk is the project's, the framework's, or one that a script loaded by itself.
ScriptFile file_of(State state, std::string_view source) {
  if (source.starts_with(kTextChunkOpening)) return file_of_text_chunk(state, source);
  // Lua marks the name of a chunk loaded from a file with "@".
  if (source.starts_with('@')) source.remove_prefix(1);
  const engine::Folders& folders = engine::Engine::of(state).folders();
  // An absolute source replaces the folder in front of it, so all three candidates are then the
  // same path.
  return {
      fs::path(source).filename(),
      {folders.project / source, folders.framework.parent_path() / source, folders.work / source}};
}

// Empty when there is no such file or line.
std::string read_line(const ScriptFile& script, script::Integer number) {
  for (const fs::path& path : script.candidates) {
    std::error_code unreadable;
    // The first regular file decides. Later candidates are not tried, even if this one is too
    // short.
    if (!fs::is_regular_file(path, unreadable)) continue;
    std::ifstream file(path, std::ios::binary);
    // `number` counts down as lines are read: for 3, the loop stops with the third line in `line`.
    std::string line;
    while (number > 0 && std::getline(file, line)) --number;
    // Above 0 the file ended too early, and below 0 nothing was read. A number that was 0 from the
    // start gives the empty line.
    return number == 0 ? line : "";
  }
  return "";
}

// The text between the quote at `position` and the next one like it; empty when there is none.
std::string_view quoted_at(std::string_view line, std::size_t position) {
  if (position >= line.size() || (line[position] != '"' && line[position] != '\'')) return {};
  const std::size_t end = line.find(line[position], position + 1);
  return end == std::string_view::npos ? "" : line.substr(position + 1, end - position - 1);
}

// t["name"] = function      GF.api["name"] = function      function GF.api.name
std::string_view name_defined_in(std::string_view line) {
  // In `t["name"]` the quote stands at position 2, after a table name of one letter and the
  // bracket.
  if (const std::string_view name = quoted_at(line, 2); !name.empty()) return name;

  constexpr std::string_view kIndexed = "api[";
  constexpr std::string_view kDotted = "api.";
  // Drops the function's parameters and body, where another `api.` could be mistaken for the
  // definition. `function GF.api.name(` has a space after the keyword and is not cut by it.
  line = line.substr(0, line.find("function("));
  if (const std::size_t found = line.find(kIndexed); found != std::string_view::npos) {
    return quoted_at(line, found + kIndexed.size());
  }
  if (const std::size_t found = line.find(kDotted); found != std::string_view::npos) {
    line.remove_prefix(found + kDotted.size());
    // From `function GF.api.open(id)` the rest is "open(id)", which ends at the parenthesis and
    // gives "open".
    return line.substr(0, line.find_first_of(" \t=("));
  }
  return {};
}

}  // namespace

void publish_script_folders(State state) {
  const script::Table folders = state.table();
  for (const auto& [prefix, folder] : kScriptFolders) folders.set(prefix, folder);
  state.globals().set("PREFIX_TO_FILEPATH", folders);
}

std::string real_name(script::Table title) {
  const State state = title.state();
  std::string name(title["name"].text());
  if (name != "f") return name;

  // The title's path is preferred, and its source serves when there is none.
  const ScriptFile file = file_of(state, title["path"].value_or(title["source"].text()));
  state.print(file.name);
  const auto number = state.to_number(title["line"]).try_as<script::Integer>();
  // A line that is not a number becomes 0, for which no text is found.
  const std::string line = read_line(file, number.value_or(0));
  // The result points into `line`, which must therefore outlive it.
  const std::string_view found = name_defined_in(line);
  return found.empty() ? name : std::string(found);
}

}  // namespace gf::profile
