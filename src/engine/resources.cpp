/*
 * Turns the number of a resource into the path of a file, by way of two script tables.
 * publish_resource_tables fills them and makes them the globals g_ext and g_dir; until then
 * resource_path finds no rows and gives nothing. It reads the globals afresh at each call, so rows
 * that a script adds or changes count from the next call on.
 */
#include "engine/resources.h"

#include "engine/engine.h"

namespace gf::engine {
namespace {

using Row = std::pair<std::uint32_t, const char*>;

// The keys are ids with all but the kind bits cleared, as kind_key() gives them.
constexpr Row kExtensions[] = {
    {0x20000000, ".mcf"}, {0x30000000, ".swf"}, {0x40000000, ".mp3"}, {0x50000000, ".png"},
    {0x60000000, ".sys"}, {0x70000000, ".ttf"}, {0x80000000, ".png"}, {0x90000000, ".tmx"},
    {0xa0000000, ".avi"}, {0xd0000000, ".lua"},
};

// A key whose sub-folder bits are zero names a top folder. The others name one sub-folder in full
// and go before the general rule in folder_of.
constexpr Row kFolders[] = {
    {0x01000000, "scripts"},
    {0x02000000, "fonts"},
    {0x03000000, "framelist"},
    {0x04000000, "particle"},
    {0x05000000, "spine"},
    {0x06000000, "image"},
    {0x08000000, "shader"},
    {0x09000000, "audio"},
    {0x0a000000, "video"},
    {0x06ff0000, "image/editor"},
    {0x01010000, "script/01_data"},
    {0x01020000, "script/02_ui_view"},
    {0x01030000, "script/03_ui_component"},
    {0x01040000, "script/04_program"},
    {0x01050000, "script/05_anim"},
    {0x01060000, "script/06_notify"},
    {0x01070000, "script/07_task"},
};

// Scripts can reach both globals, so a value that is not a table counts as one without the row.
std::optional<std::string> row(script::Value table, std::uint32_t key) {
  return table.is_table() ? table[key].try_as<std::string>() : std::nullopt;
}

// A row for the sub-folder itself wins; otherwise its number is added to the top folder in
// hexadecimal. With the standard rows, top folder 6 and sub-folder 2 give "image/02". For
// sub-folder 0 both keys are the same, so the result is "image" without a number.
std::optional<std::string> folder_of(script::Value folders, ResourceId id) {
  if (auto own_row = row(folders, id.sub_folder_key())) return own_row;
  const auto top_folder = row(folders, id.top_folder_key());
  if (!top_folder) return std::nullopt;
  return fmt::format("{}/{:02x}", *top_folder, id.sub_folder());
}

}  // namespace

void publish_resource_tables(script::Table folders) {
  const script::State state = folders.state();
  const script::Table extensions = state.table();
  for (const auto& [key, extension] : kExtensions) extensions.set(key, extension);
  for (const auto& [key, folder] : kFolders) folders.set(key, folder);
  state.globals().set("g_ext", extensions);
  state.globals().set("g_dir", folders);
}

std::optional<std::filesystem::path> resource_path(script::State state, ResourceId id) {
  const script::Scope scope(state);
  const auto folder = folder_of(state.globals()["g_dir"], id);
  const auto extension = row(state.globals()["g_ext"], id.kind_key());
  if (!folder || !extension) return std::nullopt;

  // With the standard rows, the id 0x5602000a gives "image/02/000a.png".
  const std::string file = fmt::format("{}/{:04x}{}", *folder, id.file_number(), *extension);
  const Folders& folders = Engine::of(state).folders();
  // The project comes first, so its file hides one of the same name in the framework.
  for (const std::filesystem::path& root : {folders.project, folders.framework}) {
    // With an error code, exists() answers false for a place it cannot look into, where the plain
    // form would throw.
    std::error_code unreadable;
    if (std::filesystem::exists(root / file, unreadable)) return root / file;
  }
  return folders.project / file;
}

}  // namespace gf::engine
