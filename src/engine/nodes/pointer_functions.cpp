/*
 * Carries pointer input to the component hooks of nodes, and gives scripts their view of the
 * pointer. deliver_pointer_input has the engine's Pointer dispatch its input; each event comes
 * back through deliver with a chain of nodes, and the hook of that event runs on them from front
 * to back. The functions defined for scripts read or change that same Pointer, so a hook sees the
 * state that dispatch works on.
 */
#include "engine/bindings.h"
#include "engine/engine.h"
#include "engine/nodes/components.h"
#include "engine/nodes/frame_steps.h"

namespace gf::engine {
namespace {

using script::State;
using script::Value;

constexpr int kHeld = 0;
constexpr int kReleased = 1;

const char* hook_name(PointerHook hook) {
  // The value of the hook is the index, so the names must stand in the order of PointerHook's
  // values.
  constexpr const char* kNames[] = {"rollOver",  "rollOut",      "mouseDown",     "mouseUp",
                                    "mouseMove", "mouseWheelUp", "mouseWheelDown"};
  return kNames[static_cast<int>(hook)];
}

void deliver(State state, PointerHook hook, std::span<const NodePtr> chain) {
  const script::Scope scope(state);
  // A hook may cut the chain anywhere; the nodes above still hear of the event.
  const script::Table kept = state.table(static_cast<int>(chain.size()));
  for (const NodePtr& node : chain) kept.append(object_of(state, node.get()));

  // Every node in the chain gets the front node as the argument of its hook, not itself. The chain
  // must not be empty.
  const Value target = object_of(state, chain.front().get());
  if (target.is_nil()) return;
  const script::Values args = state.values(target);
  for (const NodePtr& node : chain) run_component_hooks(state, *node, hook_name(hook), args);
}

// Turns a getter of Pointer into a script function that gives x and y. The engine is looked up at
// each call, not when the function is defined.
auto reading(Point (Pointer::*get)() const) {
  return [get](State state) {
    const Point point = (Engine::of(state).pointer().*get)();
    return std::pair(point.x, point.y);
  };
}

}  // namespace

void deliver_pointer_input(State state) {
  Engine::of(state).pointer().dispatch(
      [state](PointerHook hook, std::span<const NodePtr> chain) { deliver(state, hook, chain); });
}

void define_pointer_functions(const script::Library& engine) {
  engine.define("MouseState", [](State state) {
    return Engine::of(state).pointer().is_held() ? kHeld : kReleased;
  });
  engine.define("MousePos", reading(&Pointer::position));
  engine.define("MouseDelta", reading(&Pointer::delta));
  engine.define("MouseDownDelta", reading(&Pointer::offset_from_press));
  engine.define("SetFocus", [](State state, Value node) {
    Engine::of(state).pointer().set_focus(node.is_nil() ? nullptr : NodeObject(node).shared());
  });
}

}  // namespace gf::engine
