/*
 * Turns queued input into hooks, each delivered to a target node and its ancestors. Inputs are
 * handled one by one, so each meets the tree as the hooks before it left it. The chain of hovered
 * nodes is the state they share: moves and stage changes replace it, with a roll-out before the
 * roll-over, and the other hooks take their target from it or from the focus.
 */
#include "engine/display/pointer.h"

#include <utility>

namespace gf::engine {
namespace {

// Shared pointers keep the chain alive while its hooks change the tree.
std::vector<NodePtr> chain_from(Node* target) {
  std::vector<NodePtr> chain;
  for (Node* node = target; node != nullptr; node = node->parent()) {
    chain.push_back(node->shared_from_this());
  }
  return chain;
}

void send(PointerHook hook, Node* target, const Pointer::Deliver& deliver) {
  if (target != nullptr) deliver(hook, chain_from(target));
}

}  // namespace

void Pointer::dispatch(const Deliver& deliver) {
  while (!queue_.empty()) {
    // Copied and removed before it is handled. Input that a hook queues is still handled in this
    // dispatch.
    const Input input = queue_.front();
    queue_.pop_front();
    handle(input, deliver);
  }
  follow_stage(deliver);
}

void Pointer::handle(const Input& input, const Deliver& deliver) {
  // A move finds its own target at the new position, so catching up at the old one first would be
  // wasted.
  if (input.kind != Input::Kind::Move) follow_stage(deliver);
  switch (input.kind) {
    case Input::Kind::Move:
      // The first move after an absence counts as no movement: entering at (300, 40) gives a delta
      // of 0, not the distance from where the pointer left.
      previous_ = std::exchange(present_, true) ? position_ : input.position;
      position_ = input.position;
      // A drag that takes the focus rolls out of what was pressed, so its release is no click.
      hover_is_focus_ = focus() != nullptr;
      hover(hover_is_focus_ ? focus() : node_under(), deliver);
      return send(PointerHook::Move, target(), deliver);
    case Input::Kind::Press:
      held_ = true;
      pressed_at_ = position_;
      pressed_ = target() != nullptr ? target()->weak_from_this() : std::weak_ptr<Node>();
      return send(PointerHook::Down, target(), deliver);
    case Input::Kind::Release:
      held_ = false;
      return send(PointerHook::Up, target(), deliver);
    case Input::Kind::WheelUp:
      return send(PointerHook::WheelUp, target(), deliver);
    case Input::Kind::WheelDown:
      return send(PointerHook::WheelDown, target(), deliver);
    case Input::Kind::Leave:
      present_ = false;
      if (focus() == nullptr) hover(nullptr, deliver);
      return;
  }
}

// Nodes also come and go under a pointer that rests.
void Pointer::follow_stage(const Deliver& deliver) {
  if (focus() != nullptr) return;
  // Once the focus has ended, the node under the pointer must be looked up even if the stage has
  // not changed.
  if (std::exchange(hover_is_focus_, false) || hover_revision_ != stage_.revision()) {
    hover(node_under(), deliver);
  }
}

void Pointer::hover(Node* target, const Deliver& deliver) {
  // Noted before any hook runs, so a change that a hook makes is seen by the next follow_stage.
  hover_revision_ = stage_.revision();
  const std::vector<NodePtr> entered = chain_from(target);
  std::vector<NodePtr> left;
  // A destroyed node gives null here, which makes the two chains differ.
  for (const auto& node : hovered_) left.push_back(node.lock());
  if (left == entered) return;

  hovered_.assign(entered.begin(), entered.end());
  if (!left.empty() && left.front()) {
    std::erase(left, nullptr);
    deliver(PointerHook::RollOut, left);
  }
  if (!entered.empty()) deliver(PointerHook::RollOver, entered);
}

Node* Pointer::node_under() const {
  return present_ ? stage_.hit_test(position_) : nullptr;
}

// A focus that is hidden or destroyed is dropped for good; showing the node again does not restore
// it.
Node* Pointer::focus() {
  const NodePtr node = focus_.lock();
  if (node && node->is_shown()) return node.get();
  focus_.reset();
  return nullptr;
}

// The focus holder takes the input unless the hovered node is the holder or lies inside it.
Node* Pointer::target() {
  const NodePtr hovered = hovered_.empty() ? nullptr : hovered_.front().lock();
  Node* const under = hovered && hovered->is_shown() ? hovered.get() : nullptr;
  Node* const holder = focus();
  return holder == nullptr || (under != nullptr && holder->contains(*under)) ? under : holder;
}

}  // namespace gf::engine
