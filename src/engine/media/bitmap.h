#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct SDL_Surface;

namespace gf::engine {

struct PixelSize {
  int width = 0;
  int height = 0;

  bool operator==(const PixelSize&) const = default;
};

// Alpha is not multiplied in.
struct Rgba {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0;

  bool operator==(const Rgba&) const = default;
};

// Pixels in memory, the top row first.
struct Bitmap {
  Bitmap() = default;
  explicit Bitmap(PixelSize pixel_size, Rgba fill = {})
      : size(pixel_size), pixels(static_cast<std::size_t>(size.width) * size.height, fill) {}

  Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * size.width + x]; }
  const Rgba& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * size.width + x];
  }

  PixelSize size;
  std::vector<Rgba> pixels;
};

// All of these throw std::runtime_error with the cause.
Bitmap read_bitmap(const std::filesystem::path& file);
PixelSize read_bitmap_size(const std::filesystem::path& file);
void write_png(const Bitmap& bitmap, const std::filesystem::path& file);

// Takes over what an SDL function has returned, which is null when it failed.
Bitmap consume_surface(SDL_Surface* surface);

}  // namespace gf::engine
