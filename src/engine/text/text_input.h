#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/display/node.h"

namespace gf::engine {

enum class EditKey { Backspace, Delete, Left, Right, Home, End };

// The keyboard over a stage. It writes into the text node that was pressed last, if that is not
// read-only. Like the pointer's, its input is queued and takes effect at the next frame.
class TextInput {
 public:
  // How a node looks while it is typed into. Places count characters.
  struct Edit {
    NodePtr node;
    std::string shown;              // its text, with the composition in it
    std::size_t composition_start;  // the composition ends at the caret
    std::size_t caret;
  };

  void type(std::string text) { queue_.emplace_back(Typed{std::move(text)}); }
  // What an input method has so far. It is shown, but is no part of the text until it is typed.
  void compose(std::string text) { queue_.emplace_back(Composed{std::move(text)}); }
  void press(EditKey key) { queue_.emplace_back(key); }

  void dispatch(const NodePtr& last_pressed);

  std::optional<Edit> edit() const;

 private:
  struct Typed {
    std::string text;
  };
  struct Composed {
    std::string text;
  };

  void follow(const NodePtr& node);
  void apply(const Typed& typed);
  void apply(const Composed& composed);
  void apply(EditKey key);

  std::vector<std::variant<Typed, Composed, EditKey>> queue_;
  std::weak_ptr<Node> node_;
  std::u32string text_;
  std::u32string composition_;
  std::size_t caret_ = 0;
};

}  // namespace gf::engine
