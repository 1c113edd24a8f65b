/*
 * Applies a frame's queued keyboard input to the text node that was pressed last. dispatch()
 * empties the queue, lets follow() bring the working copy in line with the node, and runs each
 * input through its apply(). The copy is kept in UTF-32, so the caret counts characters, and it
 * stays between 0 and the length of text_. edit() builds what to show, composition included,
 * without changing the node.
 */
#include "engine/text/text_input.h"

#include <utility>

#include "engine/text/utf8.h"

namespace gf::engine {
namespace {

bool is_editable(const NodePtr& node) {
  return node && node->kind() == NodeKind::TextQuad && !node->text.read_only && node->is_shown();
}

}  // namespace

void TextInput::dispatch(const NodePtr& last_pressed) {
  // The queue is emptied before the test, so input that finds no editable node is dropped and does
  // not turn up in a later one.
  const auto inputs = std::exchange(queue_, {});
  if (!is_editable(last_pressed)) return node_.reset();

  follow(last_pressed);
  const std::u32string before = text_;
  for (const auto& input : inputs) std::visit([&](const auto& each) { apply(each); }, input);
  // Moving the caret or composing leaves the text as it was, and then the node is not written.
  if (text_ != before) last_pressed->set_text(encode_utf8(text_));
}

// Another node, or a text that a script has replaced, is edited at its end.
void TextInput::follow(const NodePtr& node) {
  std::u32string text = decode_utf8(node->text.text);
  // The same node with the same text keeps its caret and composition from frame to frame.
  if (node == node_.lock() && text == text_) return;
  node_ = node;
  text_ = std::move(text);
  composition_.clear();
  caret_ = text_.size();
}

void TextInput::apply(const Typed& typed) {
  const std::u32string characters = decode_utf8(typed.text);
  text_.insert(caret_, characters);
  caret_ += characters.size();
  // The typed text takes the place of what was being composed.
  composition_.clear();
}

void TextInput::apply(const Composed& composed) {
  composition_ = decode_utf8(composed.text);
}

void TextInput::apply(EditKey key) {
  if (!composition_.empty()) return;  // the keys are the input method's
  switch (key) {
    case EditKey::Backspace:
      // The caret steps back first: in "abc" with the caret at 2, "b" goes and the caret is at 1.
      if (caret_ > 0) text_.erase(--caret_, 1);
      break;
    case EditKey::Delete:
      // At the end of the text this erases nothing, since a position equal to the length is
      // allowed.
      text_.erase(caret_, 1);
      break;
    case EditKey::Left:
      if (caret_ > 0) --caret_;
      break;
    case EditKey::Right:
      if (caret_ < text_.size()) ++caret_;
      break;
    case EditKey::Home:
      caret_ = 0;
      break;
    case EditKey::End:
      caret_ = text_.size();
      break;
  }
}

std::optional<TextInput::Edit> TextInput::edit() const {
  const NodePtr node = node_.lock();
  if (!is_editable(node)) return std::nullopt;
  // A script may have written the text since the input of this frame.
  std::u32string shown = decode_utf8(node->text.text);
  // In a text that has changed, the old caret could lie past the end, where insert() would throw,
  // so the end is used.
  const std::size_t caret = shown == text_ ? caret_ : shown.size();
  shown.insert(caret, composition_);
  // With "ab", the caret at 1 and the composition "xy", this gives "axyb", a start of 1 and a
  // caret of 3.
  return Edit{node, encode_utf8(shown), caret, caret + composition_.size()};
}

}  // namespace gf::engine
