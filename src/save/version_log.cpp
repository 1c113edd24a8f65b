// A line for each build that has used a save folder, for telling later what wrote a save.
#include <filesystem>
#include <fstream>

#include "core/framework.h"
#include "platform/command.h"
#include "save/bindings.h"
#include "save/files.h"

namespace gf::save {
namespace {

using script::State;
using script::Table;
using script::Value;

constexpr const char* kFileName = "Svnversion.csv";
constexpr const char* kHeader = "安卓版本号,客户端svn,编辑器svn,是否手机包\n";
constexpr int kDesktop = 1;

// With its comma; empty when Subversion is missing or the folder is no working copy.
std::string revision_field(const std::filesystem::path& folder) {
  constexpr std::string_view kLabel = "Revision:";
  const std::string output = platform::output_of({"svn", "info", folder});
  const std::size_t label = output.find(kLabel);
  if (label == std::string::npos) return "";
  const std::size_t start = label + kLabel.size();
  const std::string rest = output.substr(start, output.find_first_of("\r\n", start) - start);
  return rest.substr(rest.empty() ? 0 : 1) + ",";
}

std::string version_line(Table gf) {
  const Value settings = gf.state().require("version");
  const std::string_view version = settings["version"].text();
  if (gf["GetOS"]() != kDesktop) {
    return fmt::format("{},{},{},true", version, settings["Svnversion_Korvath"].text(),
                       settings["Svnversion_Editor"].text());
  }
  // Absolute, so that it cannot be taken for an option.
  const auto work = std::filesystem::absolute(gf["GetWorkDir"]().as<std::string_view>());
  const std::string game_revision = revision_field(work / "project/korvath");
  return fmt::format("{},{}{} ", version, game_revision, revision_field(work));
}

Value append_line(State state, Layout layout) {
  const Table gf = core::framework(state);
  const Value path = gf[layout == Layout::Slots ? "GetSavePath" : "GetPlayerInfoPath"](kFileName);
  state.print(path);
  const std::string line = version_line(gf);
  state.print(line);

  const bool is_new = !file_exists(path);
  std::ofstream(path.as<std::string>(), std::ios::app | std::ios::binary)
      << (is_new ? kHeader : "") << line << '\n';
  return path;
}

}  // namespace

void define_version_log(const script::Library& gf, Layout layout) {
  gf.define("SetSvnversion", [=](State state) { return append_line(state, layout); });
}

}  // namespace gf::save
