/*
 * Gathers recorded texts into a map by node path and writes them back. A text that is put back
 * also waits until its screen is added, when it is written once more and forgotten. A collection
 * starts from the waiting texts, so they are not lost if their screen has yet to come; a text
 * found on the stage replaces the waiting one.
 */
#include "engine/display/recorded_texts.h"

namespace gf::engine {
namespace {

constexpr const char* kSeparator = "|";

void collect_under(const Node& node, const std::string& prefix, Node& stage_root,
                   RecordedTexts::Texts& texts) {
  for (const NodePtr& child : node.children()) {
    const std::string path = prefix + child->name;
    // Of nodes with the same path only the first can be found again.
    if (child->text.recorded && find_node(stage_root, path, kSeparator) == child.get()) {
      texts[path] = child->text.text;
    }
    if (!child->children().empty()) collect_under(*child, path + kSeparator, stage_root, texts);
  }
}

void show(Node& stage_root, const std::string& key, const std::string& text) {
  if (Node* node = find_node(stage_root, key, kSeparator)) {
    node->text.text = text;
    // Marked so that the next collection includes it again.
    node->text.recorded = true;
  }
}

}  // namespace

RecordedTexts::Texts RecordedTexts::collect(Node& stage_root) const {
  Texts texts = waiting_;
  collect_under(stage_root, "", stage_root, texts);
  return texts;
}

void RecordedTexts::put_back(Node& stage_root, const std::string& key, const std::string& text) {
  show(stage_root, key, text);
  waiting_[key] = text;
}

void RecordedTexts::screen_added(Node& screen) {
  std::erase_if(waiting_, [&](const auto& entry) {
    const auto& [key, text] = entry;
    // The separator keeps names apart: the screen "v_talk" takes "v_talk|box" but not
    // "v_talk2|box".
    if (key != screen.name && !key.starts_with(screen.name + kSeparator)) return false;
    // Keys begin with the screen's own name, so the search starts at its parent, which it must
    // have by now.
    show(*screen.parent(), key, text);
    return true;
  });
}

}  // namespace gf::engine
