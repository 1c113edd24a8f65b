/*
 * Finds the typeface and width for a character in a font slot, and remembers both. glyph() looks
 * in its cache, then has face_with() choose a face, which open() loads at its first use. Faces
 * stay in faces_ as long as the Fonts object lives, so the plain pointers in glyphs hold that long
 * too. Renaming a slot empties the glyph cache and raises the revision, but closes no face.
 */
#include "engine/text/fonts.h"

#include <fmt/core.h>

#include "engine/text/utf8.h"

namespace gf::engine {

void Fonts::name_slot(int slot, FontName name) {
  if (name.name.empty()) {
    slots_.erase(slot);
  } else {
    slots_[slot] = std::move(name);
  }
  // All glyphs go, not just those of this slot, since other slots may have taken theirs from the
  // default slot.
  glyphs_.clear();
  ++revision_;
}

FontStyle Fonts::style(FontHandle font) const {
  // Styles count from 1 in the order they were added. 0 and numbers past the last give the plain
  // style.
  const auto number = static_cast<std::size_t>(font.style());
  return number >= 1 && number <= styles_.size() ? styles_[number - 1] : FontStyle{};
}

Glyph Fonts::glyph(FontHandle font, char32_t character) {
  // Size, slot and character share one key: size 24, slot 2 and 'A' give 0x180200000041. The style
  // is left out, so it has no part in the choice of glyph.
  const auto key = static_cast<std::uint64_t>(font.size() << 8 | font.slot()) << 32 | character;
  if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;

  for (const char32_t shown : {character, kReplacementMark, U'?'}) {
    if (Typeface* face = face_with(font.slot(), shown)) {
      return glyphs_[key] = {face, shown, face->advance(shown, font.size())};
    }
  }
  // The empty glyph is cached as well. It is as wide as the font size, so text can still be laid
  // out.
  files_.complain("no font is installed, so text is not shown");
  return glyphs_[key] = {nullptr, character, font.size()};
}

Typeface::Heights Fonts::heights(FontHandle font) {
  Typeface* face = glyph(font, U' ').face;
  return face != nullptr ? face->heights(font.size()) : Typeface::Heights{font.size(), font.size()};
}

Typeface* Fonts::face_with(int slot, char32_t character) {
  auto named = slots_.find(slot);
  if (named == slots_.end()) named = slots_.find(kDefaultSlot);
  const FontName font = named == slots_.end() ? FontName{} : named->second;

  // A file that cannot be opened or lacks the character leads on to the installed fonts.
  if (font.is_file) {
    std::filesystem::path file = folder_ / font.name;
    if (!file.has_extension()) file += ".ttf";
    Typeface* face = open({file}, slot);
    if (face != nullptr && face->has(character)) return face;
  }
  // Made at the first need, so the installed fonts are not loaded while the project's own files
  // have every character.
  if (!installed_) installed_.emplace();
  const std::optional<FontFile> file = installed_->find(font.name, character);
  return file ? open(*file, slot) : nullptr;
}

Typeface* Fonts::open(const FontFile& file, int slot) {
  // The new entry starts as null and stays so when loading fails. A bad file is thus tried, and
  // complained of, once.
  const auto [entry, is_new] = faces_.try_emplace(file);
  if (is_new) {
    try {
      entry->second = std::make_unique<Typeface>(file.path, file.index);
    } catch (const std::runtime_error& error) {
      files_.complain(fmt::format("font {} ({}): {}", slot, file.path.string(), error.what()));
    }
  }
  return entry->second.get();
}

}  // namespace gf::engine
