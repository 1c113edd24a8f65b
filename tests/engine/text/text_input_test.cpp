/*
 * Feeds keys, typed text and compositions to a TextInput and checks the text of a node. Input is
 * collected first and reaches the node in dispatch(), so after() presses the keys, types, then
 * dispatches.
 */
#include "engine/text/text_input.h"

#include <gtest/gtest.h>

#include "engine/display/stage.h"

namespace gf::engine {
namespace {

struct TextInputTest : ::testing::Test {
  TextInputTest() {
    line->text = {.text = "a天", .read_only = false};
    stage.root().add_child(line);
  }

  std::string after(std::initializer_list<EditKey> keys, std::string typed = "") {
    for (const EditKey key : keys) input.press(key);
    input.type(std::move(typed));
    input.dispatch(line);
    return line->text.text;
  }

  Stage stage;
  NodePtr line = make_node(NodeKind::TextQuad);
  TextInput input;
};

TEST_F(TextInputTest, EditsByWholeCharactersAtTheCaret) {
  using enum EditKey;
  // The caret starts at the end, where Right and Delete do nothing.
  EXPECT_EQ(after({Right, Delete}, "é😀"), "a天é😀");
  EXPECT_EQ(after({Left, Left, Backspace}, "地"), "a地é😀");
  // Left and Backspace do nothing at the start; Delete then removes the a.
  EXPECT_EQ(after({Home, Left, Backspace, Delete, Right}, "-"), "地-é😀");
  EXPECT_EQ(after({End, Backspace, Home}), "地-é");

  line->set_text("new");
  // Text set from outside puts the caret at its end.
  EXPECT_EQ(input.edit()->caret, 3u);
  EXPECT_EQ(after({}, "!"), "new!");
}

TEST_F(TextInputTest, ShowsACompositionWithoutWritingIt) {
  input.press(EditKey::Left);
  input.compose("di");
  // During a composition the key changes neither the composition nor the text.
  input.press(EditKey::Backspace);
  input.dispatch(line);
  EXPECT_EQ(line->text.text, "a天");
  EXPECT_EQ(input.edit()->shown, "adi天");
  EXPECT_EQ(input.edit()->composition_start, 1u);
  EXPECT_EQ(input.edit()->caret, 3u);

  // Typed text replaces the composition.
  EXPECT_EQ(after({}, "地"), "a地天");
  EXPECT_EQ(input.edit()->shown, "a地天");
}

TEST_F(TextInputTest, DropsWhatIsTypedAtAHiddenOrReadOnlyNode) {
  line->set_visible(false);
  EXPECT_EQ(after({}, "x"), "a天");
  line->set_visible(true);
  line->text.read_only = true;
  EXPECT_EQ(after({}, "y"), "a天");
  EXPECT_FALSE(input.edit());
  line->text.read_only = false;
  // The x and y were dropped, not kept for later.
  EXPECT_EQ(after({}, "z"), "a天z");
}

}  // namespace
}  // namespace gf::engine
