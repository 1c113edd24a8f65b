#include "engine/text/typeface.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

namespace gf::engine {
namespace {

constexpr int kFirstSize = 24;

// The library counts its users, so each open font keeps it alive.
TTF_Font* open_font(const std::filesystem::path& file, int index) {
  if (TTF_Init() != 0) throw std::runtime_error(TTF_GetError());
  if (TTF_Font* font = TTF_OpenFontIndex(file.c_str(), kFirstSize, index)) return font;
  const std::runtime_error error(TTF_GetError());
  TTF_Quit();
  throw error;
}

void close_font(TTF_Font* font) {
  TTF_CloseFont(font);
  TTF_Quit();
}

// The library draws a glyph on a line's full height, most of which is empty.
GlyphPicture cropped(const GlyphPicture& picture) {
  const Bitmap& whole = picture.bitmap;
  int left = whole.size.width, top = whole.size.height, right = 0, bottom = 0;
  for (int y = 0; y < whole.size.height; ++y) {
    for (int x = 0; x < whole.size.width; ++x) {
      if (whole.at(x, y).alpha == 0) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right == 0) return {};

  Bitmap part({right - left, bottom - top});
  for (int y = top; y < bottom; ++y) {
    std::copy_n(&whole.at(left, y), right - left, &part.at(0, y - top));
  }
  return {std::move(part), picture.right + left, picture.up - top};
}

}  // namespace

Typeface::Typeface(const std::filesystem::path& file, int index)
    : font_(open_font(file, index), close_font), size_(kFirstSize) {
  TTF_SetFontHinting(font_.get(), TTF_HINTING_LIGHT);
}

bool Typeface::has(char32_t character) const {
  return TTF_GlyphIsProvided32(font_.get(), character) != 0;
}

Typeface::Heights Typeface::heights(int size) {
  const TTF_Font* font = at(size);
  return {TTF_FontAscent(font), TTF_FontHeight(font)};
}

int Typeface::advance(char32_t character, int size) {
  int advance = 0;
  TTF_GlyphMetrics32(at(size), character, nullptr, nullptr, nullptr, nullptr, &advance);
  return advance;
}

int Typeface::kerning(char32_t before, char32_t after, int size) {
  return TTF_GetFontKerningSizeGlyphs32(at(size), before, after);
}

GlyphPicture Typeface::draw(char32_t character, int size, int outline) {
  int left = 0, top = 0;
  TTF_GlyphMetrics32(at(size), character, &left, nullptr, nullptr, &top, nullptr);
  const int ascent = TTF_FontAscent(at(size));

  SDL_Surface* drawn =
      TTF_RenderGlyph32_Blended(at(size, outline), character, {255, 255, 255, 255});
  if (drawn == nullptr) return {};
  // The surface starts at the pen and the line's top, or further out where the glyph does.
  return cropped(
      {consume_surface(drawn), std::min(left, 0) - outline, std::max(top, ascent) + outline});
}

// One open font serves every size, since each holds a file descriptor and tables of its own.
TTF_Font* Typeface::at(int size, int outline) {
  if (outline != outline_) TTF_SetFontOutline(font_.get(), outline_ = outline);
  if (size != size_) TTF_SetFontSize(font_.get(), size_ = size);
  return font_.get();
}

}  // namespace gf::engine
