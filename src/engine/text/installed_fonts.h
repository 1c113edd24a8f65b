#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct _FcConfig;
struct _FcFontSet;

namespace gf::engine {

struct FontFile {
  std::filesystem::path path;
  int index = 0;  // of the font in a collection

  // The check takes the 0 that a defaulted comparison of paths compares with for a null pointer.
  auto operator<=>(const FontFile&) const = default;  // NOLINT(modernize-use-nullptr)
};

// The fonts of this machine, as Fontconfig knows them.
class InstalledFonts {
 public:
  InstalledFonts();

  // The font of that family if it has the character, or else the most like it that has.
  std::optional<FontFile> find(const std::string& family, char32_t character);

 private:
  using Ranking = std::unique_ptr<_FcFontSet, void (*)(_FcFontSet*)>;

  Ranking rank(const std::string& family) const;

  std::unique_ptr<_FcConfig, void (*)(_FcConfig*)> config_;
  std::map<std::string, Ranking> rankings_;
};

}  // namespace gf::engine
