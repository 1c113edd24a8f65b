#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/media/asset_files.h"
#include "engine/text/font_handle.h"
#include "engine/text/installed_fonts.h"
#include "engine/text/typeface.h"

namespace gf::engine {

struct FontName {
  std::string name;
  bool is_file = false;  // in the project's font folder; otherwise the family of an installed font
};

// Colours are 0xBBGGRR, lengths are pixels.
struct FontStyle {
  static constexpr float kMaxEffect = 32;

  std::uint32_t top_color = 0xffffff;
  std::uint32_t bottom_color = 0xffffff;
  std::uint32_t shadow_color = 0;  // of the outline too
  float shadow_offset = 0;
  float outline = 0;

  // A shadow colour that has neither an offset nor an outline to show in casts a shadow of one
  // pixel.
  float shadow_distance() const {
    return shadow_offset == 0 && outline == 0 && shadow_color != 0 ? 1 : shadow_offset;
  }
};

struct Glyph {
  Typeface* face = nullptr;  // null on a machine without fonts
  char32_t character = 0;
  int advance = 0;
};

// A project's font slots and styles, and the glyphs that they lead to. Nothing is opened before the
// first glyph is asked for.
class Fonts {
 public:
  // The font of every slot that has no name of its own.
  static constexpr int kDefaultSlot = -1;

  Fonts(AssetFiles& files, std::filesystem::path folder)
      : files_(files), folder_(std::move(folder)) {}

  void name_slot(int slot, FontName name);
  void add_style(const FontStyle& style) { styles_.push_back(style); }
  FontStyle style(FontHandle font) const;

  // From the slot's font, or else from an installed font that has it, or else a replacement mark.
  Glyph glyph(FontHandle font, char32_t character);
  Typeface::Heights heights(FontHandle font);

  // Changes when text that was laid out may no longer be right.
  int revision() const { return revision_; }

 private:
  Typeface* face_with(int slot, char32_t character);
  Typeface* open(const FontFile& file, int slot);

  AssetFiles& files_;
  std::filesystem::path folder_;
  std::map<int, FontName> slots_;
  std::vector<FontStyle> styles_;
  int revision_ = 0;

  std::optional<InstalledFonts> installed_;
  std::map<FontFile, std::unique_ptr<Typeface>> faces_;  // null for a bad file
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

}  // namespace gf::engine
