/*
 * Resolves ids to image files and remembers what was learned about each file. An id leads to a
 * file directly or through the current frame of a frame list, and the file then to its size or its
 * pixels. Sizes and frame lists are cached, failures included, so a bad file is read and
 * complained of once.
 */
#include "engine/media/images.h"

#include <fmt/core.h>

#include "platform/files.h"

namespace gf::engine {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kFrameListFolder = 3;
constexpr std::uint32_t kImageFolder = 6;

// Turns both kinds of failure into an empty result: find() complains of a missing file itself, and
// whatever `read` throws becomes the complaint here.
template <typename Reader>
auto read_or_complain(AssetFiles& files, std::string_view what, ResourceId id, Reader read)
    -> std::optional<decltype(read(fs::path()))> {
  const std::optional<fs::path> file = files.find(what, id);
  if (!file) return std::nullopt;
  try {
    return read(*file);
  } catch (const std::exception& error) {
    files.complain(what, id, *file, error.what());
    return std::nullopt;
  }
}

}  // namespace

void Images::add(ResourceId id, ResourceId file) {
  added_[id.bits] = file;
  file_size(file);  // so that a bad file is heard of now
}

const NineGrid* Images::grid(ResourceId id) const {
  const auto found = grids_.find(id.bits);
  return found == grids_.end() ? nullptr : &found->second;
}

std::optional<ResourceId> Images::file_shown(ResourceId id, std::int64_t elapsed_ms) {
  // Asked first, so an id registered with add() counts as an image even if its folder is that of
  // frame lists.
  if (const std::optional<ResourceId> file = file_of_image(id)) return file;
  if (id.top_folder() != kFrameListFolder) return std::nullopt;
  const std::optional<FrameList>& list = frame_list(id);
  // A frame is resolved as an image only: a frame list inside another one shows nothing.
  return list ? file_of_image(list->frame_at(elapsed_ms)) : std::nullopt;
}

std::optional<PixelSize> Images::size(ResourceId id) {
  const std::optional<ResourceId> file = file_shown(id, 0);
  return file ? file_size(*file) : std::nullopt;
}

std::optional<PixelSize> Images::size_shown(ResourceId id, std::int64_t elapsed_ms) {
  const std::optional<ResourceId> file = file_shown(id, elapsed_ms);
  return file ? file_size(*file) : std::nullopt;
}

std::optional<Bitmap> Images::load(ResourceId file, int max_side) {
  // An image already known to be bad ends here, without touching the file again.
  const std::optional<PixelSize> size = file_size(file);
  if (!size) return std::nullopt;
  std::optional<Bitmap> bitmap = read_or_complain(files_, "image", file, [&](const fs::path& path) {
    // Thrown inside the reader so that it becomes a complaint, and before the decoding, so that an
    // oversized image costs no memory.
    if (size->width > max_side || size->height > max_side) {
      throw std::runtime_error(fmt::format("this machine draws at most {0} x {0}", max_side));
    }
    return read_bitmap(path);
  });
  // The header may have given a good size for a file whose pixels cannot be read. Emptying the
  // entry marks it as bad from now on.
  if (!bitmap) sizes_[file.bits].reset();
  return bitmap;
}

std::optional<ResourceId> Images::file_of_image(ResourceId id) const {
  if (const auto found = added_.find(id.bits); found != added_.end()) return found->second;
  return id.top_folder() == kImageFolder ? std::optional(id) : std::nullopt;
}

std::optional<PixelSize> Images::file_size(ResourceId file) {
  if (const auto found = sizes_.find(file.bits); found != sizes_.end()) return found->second;
  return sizes_[file.bits] = read_or_complain(files_, "image", file, read_bitmap_size);
}

// The reference stays valid while more lists are added, as an unordered_map does not move its
// elements.
const std::optional<FrameList>& Images::frame_list(ResourceId id) {
  if (const auto found = frame_lists_.find(id.bits); found != frame_lists_.end()) {
    return found->second;
  }
  return frame_lists_[id.bits] =
             read_or_complain(files_, "frame list", id, [](const fs::path& path) {
               // An unreadable file becomes empty text, which the JSON parser refuses, so it ends
               // as a complaint like a malformed one.
               return FrameList::parse(platform::read_file(path).value_or(""));
             });
}

}  // namespace gf::engine
