#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/keyframes.h"
#include "engine/display/node.h"

namespace gf::engine {

// A field of a node, or a property of one of its components.
struct Attribute {
  std::string component;  // empty for the node itself
  std::string name;

  bool operator==(const Attribute&) const = default;
};

// The keyframe animations that are playing. They keep no node alive.
class Animator {
 public:
  struct Change {
    NodePtr node;
    Attribute attribute;
    double value;
  };

  // Takes the place of what was playing on that attribute.
  void play(const NodePtr& node, Attribute attribute, Keyframes keys, std::int64_t now);
  void stop(const Node& node, const Attribute& attribute);
  void stop_all_under(const Node& top);

  // The values to write now. An animation gives its last key once, and is then gone.
  std::vector<Change> advance(std::int64_t now);

 private:
  struct Track {
    std::weak_ptr<Node> node;
    Attribute attribute;
    Keyframes keys;
    std::int64_t start;
  };

  std::vector<Track> tracks_;
};

}  // namespace gf::engine
