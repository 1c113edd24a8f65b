/*
 * Resolves paths and names for the tools' files and writes them. Writing and appending share
 * `put`, which opens and closes the file in one call and throws on failure; `try_output` turns
 * that exception into a console message and false.
 */
#include "profile/output.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/engine.h"
#include "engine/local_time.h"

namespace gf::profile {
namespace {

void put(const std::filesystem::path& path, const char* mode, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file != nullptr) {
    // fwrite answers 0 for an empty block, which would look like a failure.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    // Closing comes first in the condition, so the file is closed even after a failed write.
    // Buffered bytes may also fail only here.
    if (std::fclose(file) == 0 && written) return;
  }
  // Saved before the message is built, since that could change errno.
  const int cause = errno;
  throw std::system_error(cause, std::generic_category(), "cannot write " + path.string());
}

}  // namespace

std::filesystem::path work_path(script::State state, std::string_view path) {
  return engine::Engine::of(state).folders().work / path;
}

std::string time_stamp(script::State state) {
  return engine::local_time_text(engine::Engine::of(state).clock().wall_seconds(),
                                 "%Y-%m-%d_%H%M%S");
}

void write_output(const std::filesystem::path& path, std::string_view bytes) {
  put(path, "wb", bytes);
}

void append_output(const std::filesystem::path& path, std::string_view bytes) {
  put(path, "ab", bytes);
}

bool try_output(script::State state, const std::function<void()>& write) {
  try {
    write();
    return true;
  } catch (const std::system_error& failure) {
    // Other kinds of exception pass through to the caller.
    state.print(fmt::format("[Error] profiling stopped: {}", failure.what()));
    return false;
  }
}

}  // namespace gf::profile
