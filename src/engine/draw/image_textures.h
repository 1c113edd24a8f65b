#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/draw/texture.h"
#include "engine/media/images.h"

namespace gf::engine {

// The textures of image files, each made when it is first drawn.
class ImageTextures {
 public:
  static constexpr std::size_t kDefaultBudget = 256 << 20;  // bytes

  explicit ImageTextures(Images& images, std::size_t budget = kDefaultBudget);

  // Over the budget, this drops the textures that have been out of sight longest.
  void begin_frame();

  // Null for a bad file. Valid until the next frame begins.
  const Texture* find(ResourceId file);
  const Texture& plain_white() const { return white_; }

  std::size_t bytes_held() const { return bytes_; }

 private:
  struct Entry {
    std::unique_ptr<Texture> texture;
    std::uint64_t last_frame = 0;
  };

  Images& images_;
  std::size_t budget_;
  Texture white_;
  std::unordered_map<std::uint32_t, Entry> entries_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace gf::engine
