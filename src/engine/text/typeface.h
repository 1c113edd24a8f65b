#pragma once

#include <filesystem>
#include <memory>

#include "engine/media/bitmap.h"

struct _TTF_Font;

namespace gf::engine {

// A glyph in white, and where its top-left corner lies from the pen on the baseline.
struct GlyphPicture {
  Bitmap bitmap;
  int right = 0;
  int up = 0;
};

// One font file, at any size. Sizes are in pixels to the em.
class Typeface {
 public:
  // Throws std::runtime_error with the cause.
  Typeface(const std::filesystem::path& file, int index);

  struct Heights {
    int ascent;
    int line;
  };

  bool has(char32_t character) const;
  Heights heights(int size);
  int advance(char32_t character, int size);
  int kerning(char32_t before, char32_t after, int size);

  // Grown by `outline` pixels all round. Empty for a glyph that shows nothing.
  GlyphPicture draw(char32_t character, int size, int outline);

 private:
  _TTF_Font* at(int size, int outline = 0);

  std::unique_ptr<_TTF_Font, void (*)(_TTF_Font*)> font_;
  int size_;
  int outline_ = 0;
};

}  // namespace gf::engine
