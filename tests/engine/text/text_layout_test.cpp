/*
 * Lays out text with fonts installed on the machine and checks line breaks, sizes, caching and the
 * choice of fonts. Widths to wrap at are measured from sample text, so the cases do not depend on
 * the widths of Latin letters. The last test checks the UTF-8 decoder by itself.
 */
#include "engine/text/text_layout.h"

#include <gmock/gmock.h>

#include "engine/media/media.h"
#include "engine/text/utf8.h"
#include "support/temp_dir.h"

namespace gf::engine {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The third byte is the size, 0x14 or 20, which is also the width of a Chinese character here.
// Size 0x30 gives 48, and three characters 144.
constexpr FontHandle kFont{0x60140000};

struct TextTest : ::testing::Test {
  double width_of(std::string_view text, FontHandle font = kFont) {
    return lay_out_text(media.fonts, text, {font}).width;
  }

  // The lines, joined by '|'.
  std::u32string wrapped(std::string_view text, double width) {
    std::u32string joined;
    for (const TextLine& line : lay_out_text(media.fonts, text, {kFont, width}).lines) {
      for (const PlacedGlyph& glyph : line.glyphs) joined += glyph.character;
      joined += U'|';
    }
    // Cuts off the last separator. Without lines, the count wraps round to a huge one and substr
    // returns an empty string.
    return joined.substr(0, joined.size() - 1);
  }

  testing::TempDir project;
  Media media{[](ResourceId) { return std::nullopt; }, project.path()};
};

TEST_F(TextTest, WrapsChineseLatinAndMixedText) {
  // The second text gives the width to wrap at. Closing marks may not start a line, so the
  // character before them moves down too; an opening bracket may not end one. Spaces at a break
  // vanish. A line takes at least one character even if that is too wide, so wrapping always moves
  // on. An empty line is kept.
  const struct {
    const char* text;
    const char* as_wide_as;
    const char* lines;
  } cases[] = {
      {"天地玄黄宇宙洪荒", "天地玄", "天地玄|黄宇宙|洪荒"},
      {"天地玄，黄宇", "天地玄", "天地|玄，黄|宇"},
      {"天地玄。”黄", "天地玄黄", "天地|玄。”黄"},
      {"天地《玄黄》", "天地玄", "天地|《玄|黄》"},
      {"one two three", "one two thr", "one two|three"},
      {"one two   three", "one two", "one two|three"},
      {"one two !", "one two", "one|two !"},
      {"天地hello", "天地hel", "天地|hello"},
      {"0000000", "000", "000|000|0"},
      {"000,0", "000", "00|0,0"},
      {"天地", ".", "天|地"},
      {"a\r\n\nb", "天地玄", "a||b"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(wrapped(each.text, width_of(each.as_wide_as)), decode_utf8(each.lines)) << each.text;
  }
}

TEST_F(TextTest, MeasuresBySizeAndLineSpace) {
  EXPECT_EQ(width_of("天地玄"), 60);
  EXPECT_EQ(width_of("天地玄", {0x60300000}), 144);

  TextBlock block;
  const double line = block.measure(media.fonts, "天", {kFont, 100});
  EXPECT_GE(line, 20);
  // A width of 20 holds one character, so there are three lines. The space of 5 goes only between
  // them, twice.
  EXPECT_EQ(block.measure(media.fonts, "天地玄", {kFont, 20, 5}), 3 * line + 2 * 5);
  EXPECT_EQ(block.measure(media.fonts, "", {kFont, 100}), 0);
}

TEST_F(TextTest, LaysOutAgainOnlyAfterAChange) {
  TextBlock block;
  for (int i = 0; i < 3; ++i) block.layout(media.fonts, "天", {kFont});
  EXPECT_EQ(block.layouts_made(), 1);
  block.layout(media.fonts, "地", {kFont});
  block.layout(media.fonts, "地", {kFont, 10});
  // Neither text nor style changes here, but the slot may now stand for another font, so the old
  // layout is no longer valid. It is the fourth after the new text and the new width.
  media.fonts.name_slot(0, {"serif"});
  block.layout(media.fonts, "地", {kFont, 10});
  EXPECT_EQ(block.layouts_made(), 4);
}

TEST_F(TextTest, FallsBackToAFontThatHasTheGlyphs) {
  project.write("fonts/damaged.ttf", "not a font");
  media.fonts.name_slot(0, {"No Such Family"});
  media.fonts.name_slot(1, {"damaged", true});
  // The second byte from the right picks the slot, so these use slot 0 and slot 1.
  for (const FontHandle font : {FontHandle{0x60140000}, FontHandle{0x60140100}}) {
    for (const char32_t character : {U'天', U'a'}) {
      const Glyph glyph = media.fonts.glyph(font, character);
      ASSERT_NE(glyph.face, nullptr);
      EXPECT_EQ(glyph.character, character);
      EXPECT_TRUE(glyph.face->has(character));
    }
  }
  // An unknown family is passed over in silence; a damaged project file is named.
  EXPECT_THAT(media.files.take_complaints(),
              ElementsAre(AllOf(HasSubstr("font 1"), HasSubstr("fonts/damaged.ttf"))));
}

TEST_F(TextTest, PrefersTheProjectsFontFile) {
  std::filesystem::create_directory(project / "fonts");
  // The link puts an installed font into the project under a new name, so the test needs no font
  // file of its own.
  std::filesystem::create_symlink(InstalledFonts().find("", U'天').value().path,
                                  project / "fonts/own.ttf");
  media.fonts.name_slot(1, {"own", true});
  EXPECT_NE(media.fonts.glyph({0x60140100}, U'天').face, media.fonts.glyph(kFont, U'天').face);
  EXPECT_THAT(media.files.take_complaints(), ElementsAre());
}

TEST(Utf8, MarksWhatIsNotValid) {
  EXPECT_EQ(decode_utf8("aé天😀"), U"aé天😀");
  // Each bad run becomes a single mark, however many bytes it has, and the character after it must
  // survive.
  for (const char* bad :
       {"\x80", "\xff", "\xe5\xa4", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
    EXPECT_EQ(decode_utf8(std::string("<") + bad + ">"), U"<\uFFFD>");
  }
  // A sequence cut short by the end of the text is marked as well.
  EXPECT_EQ(decode_utf8("\xe5"), U"\uFFFD");
}

}  // namespace
}  // namespace gf::engine
