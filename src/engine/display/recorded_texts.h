#pragma once

#include <map>
#include <string>

#include "engine/display/node.h"

namespace gf::engine {

// Carries texts over a save and a load: those that were written or typed while their node was on a
// recording stage. A text's key is its node's path from the stage, such as "v_talk|box|line".
class RecordedTexts {
 public:
  using Texts = std::map<std::string, std::string>;

  Texts collect(Node& stage_root) const;

  // Shows the text now if its node is there, and again when its screen next comes on the stage: a
  // load puts the texts back before it builds the screens.
  void put_back(Node& stage_root, const std::string& key, const std::string& text);
  void screen_added(Node& screen);

 private:
  Texts waiting_;
};

}  // namespace gf::engine
