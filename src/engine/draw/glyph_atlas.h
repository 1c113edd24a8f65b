#pragma once

#include <deque>
#include <unordered_map>

#include "engine/draw/draw_list.h"
#include "engine/draw/texture.h"
#include "engine/text/typeface.h"

namespace gf::engine {

// The glyphs that have been drawn, packed in rows on a few large textures, so that each is uploaded
// once and a page of text takes one draw call.
class GlyphAtlas {
 public:
  struct Key {
    Typeface* face;
    char32_t character;
    int size;
    int outline;

    bool operator==(const Key&) const = default;
  };

  struct Entry {
    const Texture* texture = nullptr;  // null for a glyph that shows nothing
    Rect source;
    Rect from_pen;  // in the glyph's own pixels
  };

  // Starts afresh when it has grown too large.
  void begin_frame();

  // Valid until the next frame begins.
  const Entry& find(const Key& key);

  int uploads() const { return uploads_; }

 private:
  struct Hash {
    std::size_t operator()(const Key& key) const;
  };

  Entry add(const GlyphPicture& picture);
  void make_room(PixelSize size);

  std::unordered_map<Key, Entry, Hash> entries_;
  std::deque<Texture> pages_;
  std::size_t page_limit_ = 0;
  int left_ = 0, row_top_ = 0, row_height_ = 0;  // the free place on the last page
  int uploads_ = 0;
};

}  // namespace gf::engine
