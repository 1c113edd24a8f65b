// Where the tools' files go, and what happens when they cannot.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "script/state.h"

namespace gf::profile {

// A relative path is under the working folder.
std::filesystem::path work_path(script::State state, std::string_view path);

// The local date and time, for a file's name: "2024-03-09_181502".
std::string time_stamp(script::State state);

// Neither waits for the disk: they are called every frame. Failures are std::system_error, naming
// the path and the cause.
void write_output(const std::filesystem::path& path, std::string_view bytes);
void append_output(const std::filesystem::path& path, std::string_view bytes);

// Runs `write`, and answers whether it could write. When not, it tells the console why and raises
// nothing: a profiler must not take the game down with it.
bool try_output(script::State state, const std::function<void()>& write);

}  // namespace gf::profile
