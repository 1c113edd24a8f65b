#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/display/stage.h"

namespace gf::engine {

enum class PointerHook { RollOver, RollOut, Down, Up, Move, WheelUp, WheelDown };

// The pointer over a stage. Input is queued as it arrives, and becomes hooks at the next frame.
class Pointer {
 public:
  // Calls a hook on the nodes of a chain: the target, then its ancestors. It may change the tree.
  using Deliver = std::function<void(PointerHook, std::span<const NodePtr> chain)>;

  explicit Pointer(Stage& stage) : stage_(stage) {}

  // Input. Positions are the stage's: (0, 0) at the bottom left, y upward.
  void move_to(Point position) { queue_.push_back({Input::Kind::Move, position}); }
  void press() { queue_.push_back({Input::Kind::Press}); }
  void release() { queue_.push_back({Input::Kind::Release}); }
  void wheel_up() { queue_.push_back({Input::Kind::WheelUp}); }
  void wheel_down() { queue_.push_back({Input::Kind::WheelDown}); }
  void leave() { queue_.push_back({Input::Kind::Leave}); }  // the window

  void dispatch(const Deliver& deliver);

  // As of the input that was dispatched last.
  bool is_held() const { return held_; }
  Point position() const { return position_; }
  Point delta() const { return previous_ - position_; }
  Point offset_from_press() const { return position_ - pressed_at_; }
  NodePtr last_pressed() const { return pressed_.lock(); }  // null after a press on nothing

  // From the next move on, the node is the target wherever the pointer is. Null ends that.
  void set_focus(const NodePtr& node) { focus_ = node; }

 private:
  struct Input {
    enum class Kind { Move, Press, Release, WheelUp, WheelDown, Leave };
    Kind kind;
    Point position;
  };

  void handle(const Input& input, const Deliver& deliver);
  void follow_stage(const Deliver& deliver);
  void hover(Node* target, const Deliver& deliver);
  Node* node_under() const;
  Node* focus();
  Node* target();

  Stage& stage_;
  std::deque<Input> queue_;
  Point position_;
  Point previous_;
  Point pressed_at_;
  bool present_ = false;
  bool held_ = false;
  std::weak_ptr<Node> focus_;
  std::weak_ptr<Node> pressed_;
  Stage::NodeList hovered_;  // the chain that heard of the last roll-over
  std::uint64_t hover_revision_ = 0;
  bool hover_is_focus_ = false;
};

}  // namespace gf::engine
