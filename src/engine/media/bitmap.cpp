/*
 * Reads images into Bitmaps, measures them, and writes them as PNG, by way of SDL surfaces. Each
 * surface that SDL returns goes through own(), which turns null into an exception and frees the
 * surface at the end of its scope.
 */
#include "engine/media/bitmap.h"

#include <SDL_image.h>
#include <fmt/core.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace gf::engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr std::uint32_t kMaxSide = 16384;

Surface own(SDL_Surface* surface) {
  if (surface == nullptr) throw std::runtime_error(SDL_GetError());
  return {surface, SDL_FreeSurface};
}

// A PNG file opens with its size, which spares decoding an image that is only measured.
std::optional<PixelSize> size_in_png_header(const std::filesystem::path& file) {
  // Static, as a local class may not use the automatic variables around it.
  static constexpr std::string_view kOpening("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // 16 + 4 + 4 bytes without padding, so the start of the file can be read straight into it.
  struct {
    char opening[kOpening.size()];
    std::uint32_t width;
    std::uint32_t height;
  } header{};
  std::ifstream stream(file, std::ios::binary);
  // A file too short for the header is not an error yet: the caller falls back on decoding it.
  if (!stream.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
  if (std::string_view(header.opening, kOpening.size()) != kOpening) return std::nullopt;

  // PNG stores numbers with the high byte first: 00 00 01 00 is 256.
  const std::uint32_t width = SDL_SwapBE32(header.width);
  const std::uint32_t height = SDL_SwapBE32(header.height);
  // Checked while unsigned, so the casts to int below cannot overflow. It throws instead of
  // answering empty, which would lead to decoding the file after all.
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    throw std::runtime_error(fmt::format("its size, {} x {}, is out of range", width, height));
  }
  return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

Bitmap consume_surface(SDL_Surface* surface) {
  // The inner owner lives to the end of this statement, so the source is freed even when the
  // conversion fails.
  const Surface rgba = own(SDL_ConvertSurfaceFormat(own(surface).get(), SDL_PIXELFORMAT_RGBA32, 0));
  Bitmap bitmap({rgba->w, rgba->h});
  const auto* row = static_cast<const char*>(rgba->pixels);
  // Row by row, because a surface's rows may be padded: `pitch` can exceed width * 4. An empty
  // bitmap has no pixel to take the address of, hence the test of the width.
  for (int y = 0; y < rgba->h && rgba->w > 0; ++y, row += rgba->pitch) {
    std::memcpy(&bitmap.at(0, y), row, rgba->w * sizeof(Rgba));
  }
  return bitmap;
}

Bitmap read_bitmap(const std::filesystem::path& file) {
  return consume_surface(IMG_Load(file.c_str()));
}

PixelSize read_bitmap_size(const std::filesystem::path& file) {
  const std::optional<PixelSize> size = size_in_png_header(file);
  return size ? *size : read_bitmap(file).size;
}

void write_png(const Bitmap& bitmap, const std::filesystem::path& file) {
  const auto [width, height] = bitmap.size;
  // The surface borrows the bitmap's pixels without copying them, and the cast is there because
  // SDL takes a non-const pointer. A row of 10 pixels is 40 bytes.
  const Surface surface = own(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Rgba*>(bitmap.pixels.data()), width, height, 8 * sizeof(Rgba),
      width * static_cast<int>(sizeof(Rgba)), SDL_PIXELFORMAT_RGBA32));
  if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    throw std::runtime_error(fmt::format("cannot write {}: {}", file.string(), SDL_GetError()));
  }
}

}  // namespace gf::engine
