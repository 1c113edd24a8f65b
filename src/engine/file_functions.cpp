/*
 * Gives scripts their file access: the write and work folders, loading, writing, removing, making
 * folders, and compression. Paths from scripts pass through to_path() before they reach the file
 * system. Reading, removing and making folders answer with a value when the system refuses,
 * whereas a path with a zero byte is a script error.
 */
#include "engine/bindings.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "platform/compression.h"
#include "platform/files.h"

namespace gf::engine {
namespace {

namespace fs = std::filesystem;
using script::State;
using script::Value;

// The system would read such a path only up to the zero, and so act on another file.
fs::path to_path(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) script::fail("a path cannot hold a zero byte");
  return text;
}

// Joined as text and not with the path operator, so a name that starts with a slash still lands
// below the folder: "/w" and "/a" give "/w//a". Without a name the result is the folder with a
// slash at its end.
std::string write_path(State state, std::optional<std::string_view> name) {
  return fmt::format("{}/{}", Engine::of(state).folders().write.string(), name.value_or(""));
}

Value load_file(State state, Value id_or_path) {
  // A number is a resource id, anything else is taken as a path.
  const std::optional<fs::path> path = id_or_path.is_number()
                                           ? resource_path(state, {id_or_path.as<std::uint32_t>()})
                                           : to_path(id_or_path.as<std::string_view>());
  const std::optional<std::string> bytes = path ? platform::read_file(*path) : std::nullopt;
  // Tests whether there are bytes at all, so an empty string goes back as a string and not as
  // false.
  return bytes ? state.value(*bytes) : state.value(false);
}

void write_file(std::string_view path, std::string_view bytes) {
  platform::replace_file(to_path(path), bytes);
}

// A caller that knows how much its bytes may hold says so, and more is refused before it is made.
std::optional<std::string> unzip(std::string_view bytes, std::optional<script::Integer> limit) {
  // Cast to an unsigned size, -1 would become the largest limit there is.
  if (limit && *limit < 0) script::fail("a limit cannot be negative");
  return platform::decompress(bytes,
                              limit ? static_cast<std::size_t>(*limit) : platform::kMaxPlainSize);
}

bool remove_file(std::string_view path) {
  std::error_code failure;
  // With the error code, a refusal is false instead of an exception. False also means that nothing
  // was there.
  return fs::remove(to_path(path), failure);
}

bool is_folder(std::string_view path) {
  std::error_code failure;
  return fs::is_directory(to_path(path), failure);
}

bool make_folder(std::string_view path) {
  std::error_code failure;
  fs::create_directories(to_path(path), failure);
  // create_directories() answers false for a folder that already exists, so the result comes from
  // looking again.
  return is_folder(path);
}

}  // namespace

void define_file_functions(const script::Library& engine) {
  engine.define("WritePath", write_path);
  // Appending an empty path adds the closing separator: "/a/b" becomes "/a/b/".
  engine.define("GetWorkDir",
                [](State state) { return (Engine::of(state).folders().work / "").string(); });
  engine.define("LoadFile", load_file);
  engine.define("WriteFile", write_file);
  engine.define("RemoveFile", remove_file);
  engine.define("IsDirExist", is_folder);
  engine.define("MakeDir", make_folder);
  engine.define("zip", platform::compress);
  engine.define("unzip", unzip);
}

}  // namespace gf::engine
