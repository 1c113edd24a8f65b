// Whole files. Failures are std::system_error, naming the path and the cause.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

namespace gf::platform {

// Empty when there is no such file. A file that is there but cannot be read is a failure: taking it
// for missing would invite the caller to overwrite it.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Atomic and durable: however the process or the machine stops, the file is the old one or the new
// one, and once this has returned it is the new one.
void replace_file(const std::filesystem::path& path, std::string_view bytes);

// For many files at a time: neither atomic nor durable until flush_file_system. What is at `path`,
// be it a link or a read-only file, is removed rather than written through.
void create_file(const std::filesystem::path& path, std::string_view bytes);

// All of `bytes`, from where the file stands, however many calls that takes. False, with errno set,
// when a call fails.
bool write_all(const FileDescriptor& file, std::string_view bytes);

// Makes all that has been written to the file system of `folder` durable.
void flush_file_system(const std::filesystem::path& folder);

}  // namespace gf::platform
