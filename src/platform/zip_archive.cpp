/*
 * Reads a zip file through libzip, which is opened once in the constructor and held until the
 * archive is destroyed. Entries are addressed by their index, the same in names() and read(), and
 * every failure leaves through fail().
 */
#include "platform/zip_archive.h"

#include <fmt/core.h>
#include <zip.h>

#include <array>
#include <stdexcept>

namespace gf::platform {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

std::string describe(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The text belongs to `error`, so it is copied before zip_error_fini() frees it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

ZipArchive::ZipArchive(std::filesystem::path path)
    : path_(std::move(path)), archive_(nullptr, zip_discard) {
  int code = 0;
  archive_.reset(zip_open(path_.c_str(), ZIP_RDONLY, &code));
  // Members are initialised in the order of their declaration, so fail() can already name path_
  // here.
  if (!archive_) fail(describe(code));
}

std::vector<std::string> ZipArchive::names() const {
  const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive_.get(), 0));
  std::vector<std::string> names;
  for (zip_uint64_t index = 0; index < count; ++index) {
    const char* name = zip_get_name(archive_.get(), index, 0);
    if (name == nullptr) fail(zip_strerror(archive_.get()));
    names.emplace_back(name);
  }
  return names;
}

// The size that the archive states is not trusted: the result grows with what really comes.
std::string ZipArchive::read(std::size_t index) const {
  const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(
      zip_fopen_index(archive_.get(), index, 0), zip_fclose);
  if (!entry) fail(zip_strerror(archive_.get()));

  std::string bytes;
  std::array<char, kChunkSize> chunk;
  while (const zip_int64_t count = zip_fread(entry.get(), chunk.data(), chunk.size())) {
    // A negative count also keeps the loop going, so it must be caught before the cast turns it
    // into a huge size.
    if (count < 0) fail(zip_file_strerror(entry.get()));
    bytes.append(chunk.data(), static_cast<std::size_t>(count));
  }
  return bytes;
}

void ZipArchive::fail(std::string_view cause) const {
  throw std::runtime_error(fmt::format("cannot read the archive {}: {}", path_.string(), cause));
}

}  // namespace gf::platform
