// A keyframe list is flat, seven numbers to a key: time, value, and five for the curve into the
// key.
#include "core/actions/animation_helpers.h"
#include "script/arithmetic.h"

namespace gf::core {
namespace {

using script::Integer;
using script::Results;
using script::State;
using script::Table;
using script::Value;
using script::Values;

constexpr int kKeySize = 7;
// Counted from 1, as the list is: the key with index 2 starts after element 14, so its value is
// element 16.
constexpr int kValuePlace = 2;
constexpr int kPlainCurve[] = {0, 0, 0, 1, 1};
// This mark and the four controls fill the same five places as kPlainCurve, so both sorts of key
// are seven long.
constexpr int kBezierCurve = 1;
constexpr int kBezierControls = 4;

constexpr Integer kShakeStep = 40;
constexpr double kShakeSettling = 30;  // no random key lies closer than this to the end
// One day. It bounds the loop in random_shake to 2,160,000 random keys a list.
constexpr double kLongestShake = 24 * 60 * 60 * 1000;

template <typename Time, typename Position>
void append_plain_key(Table keys, const Time& time, const Position& position) {
  keys.append(time);
  keys.append(position);
  for (const int number : kPlainCurve) keys.append(number);
}

// A missing number would shift all that follow it in the list.
Value number(Value value, const char* what) {
  if (!value.is_number()) {
    throw script::Mismatch(fmt::format("the {} must be a number, got {}", what, value.type_name()));
  }
  return value;
}

// The first key, at time 0, holds the value that the attribute has now, so a tween starts from
// wherever the owner stands when it is called.
Table keys_from_present(Value owner, Value attribute) {
  const Table keys = owner.state().table(2 * kKeySize);
  append_plain_key(keys, 0, number(owner[attribute], "present value"));
  return keys;
}

Table plain_tween_keys(Value owner, Value attribute, Value time, Value target) {
  const Table keys = keys_from_present(owner, attribute);
  append_plain_key(keys, number(time, "time"), number(target, "target"));
  return keys;
}

void tween(Value attribute, Value time, Value node, Value target) {
  if (!node) return;
  node["setAnimKeys"](attribute, 2, plain_tween_keys(node, attribute, time, target));
}

// The whole list is built and checked before the node receives it, so a bad control value throws
// and leaves the node's animation alone.
void tween_bezier(Value attribute, Value time, Value node, Value target, Values controls) {
  if (!node) return;
  const Table keys = keys_from_present(node, attribute);
  keys.append(number(time, "time"));
  keys.append(number(target, "target"));
  keys.append(kBezierCurve);
  for (int i = 0; i < kBezierControls; ++i) keys.append(number(controls[i], "control value"));
  node["setAnimKeys"](attribute, 2, keys);
}

// The present value comes from the component, but the keys go to the node in its "obj", with the
// pair {component, property} as the attribute.
void tween_property(State state, Value property, Value time, Value component, Value target) {
  if (!component) return;
  const Value node = component["obj"];
  node["setAnimKeys"](state.list(component, property), 2,
                      plain_tween_keys(component, property, time, target));
}

struct Shake {
  Table x;
  Table y;
  Integer random_keys;  // each list has one more: the final key
};

bool is_shake_size(Value size) {
  return size.is_number() && size.as<double>() > 0;
}

// Draws from the script library's generator: the engine's belongs to the game's logic, which must
// come out the same whether or not anything shakes.
Shake random_shake(Value size, Value length, Value centre_x, Value centre_y) {
  const State state = size.state();
  const Value random = state.require("math")["random"];
  // A size of 0.5 passes is_shake_size yet rounds down to 0, which leaves every key at the centre.
  const Integer reach = script::round_down(size);
  const auto duration = number(length, "time").as<double>();
  if (duration > kLongestShake) script::fail("a shake cannot last {} ms", length.text());

  Shake shake{state.table(), state.table(), 0};
  // A length of 100 gives random keys at 0 and 40, as 80 is past 70. Below 30 there are none, and
  // the list is just the final key.
  for (Integer time = 0; static_cast<double>(time) <= duration - kShakeSettling;
       time += kShakeStep) {
    const script::Scope scope(state);
    append_plain_key(shake.x, time, script::add(centre_x, random(-reach, reach)));
    append_plain_key(shake.y, time, script::add(centre_y, random(-reach, reach)));
    ++shake.random_keys;
  }
  // The final key ends the shake exactly at the centre. It is not counted in random_keys, hence
  // the + 1 where the lists are handed over.
  append_plain_key(shake.x, length, centre_x);
  append_plain_key(shake.y, length, centre_y);
  return shake;
}

// Ready lists are used only when both x and y are given; the length is then ignored, but the size
// must still be positive. The count is that of the random keys, without the final one.
Results shake_node(State state, Value node, Value size, Value length, Value x, Value y,
                   Value count) {
  if (!is_shake_size(size)) return state.results();
  const Shake shake = x && y ? Shake{x.as<Table>(), y.as<Table>(), count.as<int>()}
                             : random_shake(size, length, node["x"], node["y"]);
  node["setAnimKeys"]("x", shake.random_keys + 1, shake.x);
  node["setAnimKeys"]("y", shake.random_keys + 1, shake.y);
  return state.results(shake.x, shake.y, shake.random_keys);
}

Results relative_shake(State state, Value size, Value length) {
  if (!is_shake_size(size)) return state.results();
  // With 0 as the centre the keys are bare offsets, tied to no node until place_shake adds a
  // position.
  const Value origin = state.value(0);
  const Shake shake = random_shake(size, length, origin, origin);
  return state.results(shake.x, shake.y, shake.random_keys);
}

// Builds a new list and leaves the offsets as they were, so one shake can be placed on several
// nodes. With centre 100 and scale 2, an offset of -4 becomes 92.
Table placed_keys(Table offsets, Integer random_keys, Value centre, Value scale) {
  const Table keys = offsets.state().table();
  // Runs up to and including random_keys, to take in the final key, which is moved to the centre
  // but not scaled.
  for (Integer key = 0; key <= random_keys; ++key) {
    const script::Scope scope(offsets.state());
    const Integer start = key * kKeySize;
    for (int i = 1; i <= kKeySize; ++i) keys.append(number(offsets[start + i], "part of a key"));
    const Value offset = offsets[start + kValuePlace];
    keys.raw_set(start + kValuePlace,
                 script::add(centre, key < random_keys ? script::multiply(offset, scale) : offset));
  }
  return keys;
}

// Takes the count first, though relative_shake returns it last. Its own results are in the order
// of shake_node's last three parameters.
Results place_shake(State state, int random_keys, Table x, Table y, Value node, Value scale) {
  const Table placed_x = placed_keys(x, random_keys, node["x"], scale);
  const Table placed_y = placed_keys(y, random_keys, node["y"], scale);
  return state.results(placed_x, placed_y, random_keys);
}

}  // namespace

void define_keyframe_helpers(const script::Library& gf) {
  gf.define("Tween", tween);
  gf.define("TweenBezier", tween_bezier);
  gf.define("TweenCom", tween_property);
  gf.define("shake", shake_node);
  gf.define("getShakeParam", relative_shake);
  gf.define("cloneShakeParam", place_shake);
}

}  // namespace gf::core
