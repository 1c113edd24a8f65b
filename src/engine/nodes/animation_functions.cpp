// Keyframe animations and skeleton playback, as scripts start them and as a frame advances them.
#include "engine/display/animator.h"
#include "engine/display/skeleton_player.h"
#include "engine/engine.h"
#include "engine/nodes/components.h"
#include "engine/nodes/frame_steps.h"
#include "engine/nodes/node_members.h"

namespace gf::engine {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

// A key is its time, its value, the kind of curve, and the curve's two control points.
constexpr Integer kNumbersPerKey = 7;
// Any other curve kind leaves the key's easing at its default, and its control points are not
// looked at.
constexpr double kBezierCurve = 1;

// Animations are timed by the game clock, and a start and an advance both read it here, so their
// times can be compared.
std::int64_t now(State state) {
  return Engine::of(state).clock().game_time();
}

// Keys lie one after another in a flat list. The index counts from 0 and the places from 1, so
// index 0 reads places 1 to 7 and index 1 reads places 8 to 14.
Key read_key(Table list, Integer index) {
  const script::Scope scope(list.state());
  const auto number = [&](Integer place) {
    return Given{"setAnimKeys", list.raw(index * kNumbersPerKey + place)}.number();
  };
  Key key{number(1), number(2)};
  // The last four numbers are checked for this curve alone, so a key of another kind may leave
  // them nil, though it still takes up seven places.
  if (number(3) == kBezierCurve) key.easing = {number(4), number(5), number(6), number(7)};
  return key;
}

// Plain text names a field of the node itself and gives an empty component name, which apply tests
// for. A table holds a component instance and the name of its field. The instance is turned into
// its name, so that each write finds whatever the node holds under that name at that time.
Attribute read_attribute(const NodeObject& object, Value attribute) {
  if (!attribute.is_table()) return {"", attribute.as<std::string>()};
  const auto component = name_of_component(object, attribute[1]);
  if (!component) script::fail("only a component that is attached to the node can be animated");
  return {*component, attribute[2].as<std::string>()};
}

// Without keys it stops the attribute's animation.
void set_keys(State state, Value self, Value attribute, int count, Table list) {
  const NodeObject object(self);
  Attribute animated = read_attribute(object, attribute);
  std::vector<Key> keys;
  for (int i = 0; i < count; ++i) keys.push_back(read_key(list, i));

  auto& animator = state.instance<Animator>();
  if (keys.empty()) return animator.stop(object.node(), animated);
  animator.play(object.shared(), std::move(animated), Keyframes(std::move(keys)), now(state));
}

// Answers the animation's length.
Value play_skeleton(State state, Value self, std::optional<std::string> name, bool loops,
                    Value length) {
  // A missing length is passed on as 0, and a missing or empty name selects the player's default.
  // The answer is the given length when it is positive and otherwise 0: 1.5 answers 1.5, while -2
  // answers 0.
  auto& player = state.instance<SkeletonPlayer>();
  const double time = length.is_nil() ? 0 : Given{"playAnim", length}.number();
  if (!name || name->empty()) name = player.default_animation;
  player.play(NodeObject(self).shared(), {*name, time, loops}, static_cast<double>(now(state)));
  return time > 0 ? length : state.value(0);
}

// A node has one handler slot, so a new handler replaces the former one.
void set_skeleton_handler(Value self, std::optional<script::Function> handler) {
  NodeObject(self).own().raw_set(OwnSlot::SkeletonHandler, handler);
}

// An animation whose write fails is stopped, so that the error is reported once.
void apply(State state, const Animator::Change& change) {
  // This is set as the hook's last step. An error in the lookup or in the write leaves it false,
  // because run_hook reports the error and returns.
  bool written = false;
  Engine::of(state).run_hook(state, [&] {
    const auto& [component, name] = change.attribute;
    const Value object = object_of(state, change.node.get());
    const Value owner = object && !component.empty() ? object[component] : object;
    if (owner) owner.set(name, change.value);
    written = true;
  });
  // A missing object or component is no failure: the write is skipped, and the animation goes on.
  if (!written) state.instance<Animator>().stop(*change.node, change.attribute);
}

// The handler is looked up when the notice is delivered, so one that an earlier notice replaced is
// no longer called. A node without an object or a handler drops the notice.
void notify(State state, const SkeletonPlayer::Notice& notice) {
  Engine::of(state).run_hook(state, [&] {
    const Value object = object_of(state, notice.node.get());
    if (object.is_nil()) return;
    const Value handler = NodeObject(object).own().raw(OwnSlot::SkeletonHandler);
    if (handler) handler(object, notice.kind, notice.animation, "");
  });
}

}  // namespace

void define_animation_operations(const script::Library& node) {
  node.define("setAnimKeys", set_keys);
  node.define("playAnim", play_skeleton);
  node.define("setCallback", set_skeleton_handler);
}

// The clock is read once, so keyframes and skeletons advance to the same moment. Attribute changes
// are written before skeleton handlers run, and those handlers therefore see the new values.
void advance_animations(State state) {
  const std::int64_t time = now(state);
  for (const auto& change : state.instance<Animator>().advance(time)) apply(state, change);
  for (const auto& notice : state.instance<SkeletonPlayer>().advance(static_cast<double>(time))) {
    notify(state, notice);
  }
}

}  // namespace gf::engine
