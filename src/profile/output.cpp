#include "profile/output.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/engine.h"

namespace gf::profile {
namespace {

void put(const std::filesystem::path& path, const char* mode, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file != nullptr) {
    const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    if (std::fclose(file) == 0 && written) return;
  }
  const int cause = errno;
  throw std::system_error(cause, std::generic_category(), "cannot write " + path.string());
}

}  // namespace

std::filesystem::path work_path(script::State state, std::string_view path) {
  return engine::Engine::of(state).folders().work / path;
}

std::string time_stamp(script::State state) {
  const std::time_t now = engine::Engine::of(state).clock().wall_seconds();
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  return {text.data(), std::strftime(text.data(), text.size(), "%Y-%m-%d_%H%M%S", &local)};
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
    state.print(fmt::format("[Error] profiling stopped: {}", failure.what()));
    return false;
  }
}

}  // namespace gf::profile
