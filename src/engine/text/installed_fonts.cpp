/*
 * Asks Fontconfig which installed font file can show a character in the manner of a family. rank()
 * sorts the fonts by likeness to the family, and find() keeps that ranking and takes the first
 * font in it that has both outlines and the character. Later searches for the family walk the same
 * ranking, so fonts installed meanwhile are not seen.
 */
#include "engine/text/installed_fonts.h"

#include <fontconfig/fontconfig.h>

namespace gf::engine {
namespace {

const FcChar8* to_fc(const char* text) {
  return reinterpret_cast<const FcChar8*>(text);
}

// Fonts of ready-made pictures, such as coloured emoji, come in one size only.
bool has_outlines(const FcPattern* font) {
  // Stays false when the pattern does not say.
  FcBool outlines = FcFalse;
  FcPatternGetBool(font, FC_OUTLINE, 0, &outlines);
  return outlines == FcTrue;
}

std::optional<FontFile> file_if_it_has(const FcPattern* font, char32_t character) {
  FcCharSet* characters = nullptr;
  FcChar8* path = nullptr;
  // The order matters: `characters` is null until FcPatternGetCharSet has matched. Both the set
  // and the path belong to the pattern and must not be freed here; FontFile copies the path.
  if (!has_outlines(font) ||
      FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch ||
      !FcCharSetHasChar(characters, character) ||
      FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) {
    return std::nullopt;
  }
  int index = 0;
  // A pattern without an index leaves 0, the first font of the file.
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return FontFile{reinterpret_cast<const char*>(path), index};
}

}  // namespace

// Loading can fail and leave null, which find() tests before any other use.
InstalledFonts::InstalledFonts() : config_(FcInitLoadConfigAndFonts(), FcConfigDestroy) {}

std::optional<FontFile> InstalledFonts::find(const std::string& family, char32_t character) {
  if (!config_) return std::nullopt;
  auto known = rankings_.find(family);
  if (known == rankings_.end()) known = rankings_.emplace(family, rank(family)).first;

  const FcFontSet* ranking = known->second.get();
  // The best match comes first, so the first font that passes is the answer. A null ranking gives
  // none.
  for (int i = 0; ranking != nullptr && i < ranking->nfont; ++i) {
    if (auto file = file_if_it_has(ranking->fonts[i], character)) return file;
  }
  return std::nullopt;
}

InstalledFonts::Ranking InstalledFonts::rank(const std::string& family) const {
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> wanted(FcPatternCreate(),
                                                                       FcPatternDestroy);
  // Without a family, the pattern asks for none and the configuration's rules decide.
  if (!family.empty()) FcPatternAddString(wanted.get(), FC_FAMILY, to_fc(family.c_str()));
  // Whatever the player's locale: ideographs take their Chinese shapes, from one font.
  FcPatternAddString(wanted.get(), FC_LANG, to_fc("zh-cn"));
  FcPatternAddBool(wanted.get(), FC_OUTLINE, FcTrue);
  // Fontconfig expects both substitutions before a sort: first the configuration's rules, then
  // defaults for what is still open.
  FcConfigSubstitute(config_.get(), wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());

  FcResult result = FcResultMatch;
  // FcTrue trims the list: a font that adds no characters to those before it is left out.
  return {FcFontSort(config_.get(), wanted.get(), FcTrue, nullptr, &result), FcFontSetDestroy};
}

}  // namespace gf::engine
