#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/media/asset_files.h"
#include "engine/media/bitmap.h"
#include "engine/media/frame_list.h"

namespace gf::engine {

// The borders of an image, in its pixels, that keep their size when it is stretched.
struct NineGrid {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

// What is known of a project's images and frame lists. A file is read when it is first asked
// about, and no pixels are kept here.
class Images {
 public:
  explicit Images(AssetFiles& files) : files_(files) {}

  // Makes `id` stand for the image file `file`. Without this, an id stands for its own file.
  void add(ResourceId id, ResourceId file);

  void set_grid(ResourceId id, NineGrid grid) { grids_[id.bits] = grid; }
  const NineGrid* grid(ResourceId id) const;

  // The image file that `id` shows that long after it was put on a node. Empty for a bad frame list
  // and for ids of other things, such as skeletons.
  std::optional<ResourceId> file_shown(ResourceId id, std::int64_t elapsed_ms);

  // Of an image, or of the first frame of a frame list.
  std::optional<PixelSize> size(ResourceId id);

  // Of what file_shown() answers, looked up as drawing it would look it up, without its pixels.
  std::optional<PixelSize> size_shown(ResourceId id, std::int64_t elapsed_ms);

  // Decodes what file_shown() has answered. One that is larger than `max_side` counts as bad.
  std::optional<Bitmap> load(ResourceId file, int max_side);

 private:
  std::optional<ResourceId> file_of_image(ResourceId id) const;
  std::optional<PixelSize> file_size(ResourceId file);
  const std::optional<FrameList>& frame_list(ResourceId id);

  AssetFiles& files_;
  std::unordered_map<std::uint32_t, ResourceId> added_;
  std::unordered_map<std::uint32_t, NineGrid> grids_;
  // An empty entry is a bad file, which is not tried again.
  std::unordered_map<std::uint32_t, std::optional<PixelSize>> sizes_;
  std::unordered_map<std::uint32_t, std::optional<FrameList>> frame_lists_;
};

}  // namespace gf::engine
