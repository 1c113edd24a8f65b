/*
 * Loads and uploads an image file when it is first asked for, then keeps its texture until the
 * total size passes a budget. Each find stamps its entry with the current frame number, and
 * begin_frame uses the stamps to drop the stalest first. Nothing is dropped anywhere else, which
 * is why a pointer from find lasts through the frame.
 */
#include "engine/draw/image_textures.h"

#include <algorithm>

#include "engine/draw/colors.h"

namespace gf::engine {
namespace {

std::size_t bytes_of(const Texture& texture) {
  return sizeof(Rgba) * texture.size().width * texture.size().height;
}

// Smooth sampling mixes in the colour of clear pixels, which is mostly black. Giving them their
// neighbours' colour keeps a dark fringe off scaled and turned images.
void spread_edge_colors(Bitmap& bitmap) {
  constexpr std::pair<int, int> kNeighbours[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  const auto [width, height] = bitmap.size;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A filled pixel keeps an alpha of 0, so it never serves as a source itself, and colour
      // spreads by one pixel only. Where several neighbours have colour, the last in the list
      // wins.
      if (bitmap.at(x, y).alpha != 0) continue;
      for (const auto& [dx, dy] : kNeighbours) {
        const Rgba near =
            bitmap.at(std::clamp(x + dx, 0, width - 1), std::clamp(y + dy, 0, height - 1));
        if (near.alpha != 0) bitmap.at(x, y) = {near.red, near.green, near.blue, 0};
      }
    }
  }
}

}  // namespace

ImageTextures::ImageTextures(Images& images, std::size_t budget)
    : images_(images), budget_(budget), white_(Bitmap({1, 1}, kNoTint)) {}

void ImageTextures::begin_frame() {
  // bytes_ is the sum over entries_, so being over budget means that there is an entry to find.
  while (bytes_ > budget_) {
    const auto oldest = std::ranges::min_element(
        entries_, {}, [](const auto& entry) { return entry.second.last_frame; });
    // frame_ has not moved on yet, so this stamp means that even the oldest entry was used in the
    // frame just ended. The budget may then stay exceeded.
    if (oldest->second.last_frame == frame_) break;  // all are on screen
    bytes_ -= bytes_of(*oldest->second.texture);
    entries_.erase(oldest);
  }
  ++frame_;
}

const Texture* ImageTextures::find(ResourceId file) {
  auto found = entries_.find(file.bits);
  if (found == entries_.end()) {
    std::optional<Bitmap> bitmap = images_.load(file, Texture::max_side());
    // A failed load leaves no entry, so the next call tries the file again.
    if (!bitmap) return nullptr;
    spread_edge_colors(*bitmap);
    found = entries_.emplace(file.bits, Entry{std::make_unique<Texture>(*bitmap)}).first;
    bytes_ += bytes_of(*found->second.texture);
  }
  found->second.last_frame = frame_;
  return found->second.texture.get();
}

}  // namespace gf::engine
