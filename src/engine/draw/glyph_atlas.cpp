#include "engine/draw/glyph_atlas.h"

#include <algorithm>

namespace gf::engine {
namespace {

constexpr int kPageSide = 1024;
constexpr std::size_t kSparePages = 4;
constexpr int kMargin = 1;  // of clear pixels round each glyph, for smooth sampling to fade into
constexpr Rgba kClearWhite{255, 255, 255, 0};

}  // namespace

std::size_t GlyphAtlas::Hash::operator()(const Key& key) const {
  const auto variant = static_cast<std::size_t>(key.size << 10 | key.outline);
  return std::hash<Typeface*>()(key.face) ^ (variant << 21 | key.character);
}

// The limit is set after one frame has been drawn, so that a screen which needs many pages by
// itself is not uploaded again at every frame.
void GlyphAtlas::begin_frame() {
  if (page_limit_ == 0 && !pages_.empty()) page_limit_ = pages_.size() + kSparePages;
  if (pages_.size() <= page_limit_) return;
  entries_.clear();
  pages_.clear();
  page_limit_ = 0;
}

const GlyphAtlas::Entry& GlyphAtlas::find(const Key& key) {
  if (const auto found = entries_.find(key); found != entries_.end()) return found->second;
  return entries_[key] = add(key.face->draw(key.character, key.size, key.outline));
}

GlyphAtlas::Entry GlyphAtlas::add(const GlyphPicture& picture) {
  const PixelSize cell{picture.bitmap.size.width + 2 * kMargin,
                       picture.bitmap.size.height + 2 * kMargin};
  if (picture.bitmap.pixels.empty() || cell.width > kPageSide || cell.height > kPageSide) return {};

  make_room(cell);
  pages_.back().write(left_ + kMargin, row_top_ + kMargin, picture.bitmap);
  ++uploads_;

  const auto share = [](int pixels) { return static_cast<double>(pixels) / kPageSide; };
  const Rect source{share(left_), share(row_top_ + cell.height), share(left_ + cell.width),
                    share(row_top_)};
  left_ += cell.width;
  row_height_ = std::max(row_height_, cell.height);

  const double left = picture.right - kMargin;
  const double top = picture.up + kMargin;
  return {&pages_.back(), source, {left, top - cell.height, left + cell.width, top}};
}

void GlyphAtlas::make_room(PixelSize size) {
  if (left_ + size.width > kPageSide) {
    row_top_ += row_height_;
    left_ = row_height_ = 0;
  }
  if (pages_.empty() || row_top_ + size.height > kPageSide) {
    pages_.emplace_back(Bitmap({kPageSide, kPageSide}, kClearWhite));
    left_ = row_top_ = row_height_ = 0;
  }
}

}  // namespace gf::engine
