// A node's callbacks are in node.d.spine_cb: event name to {callback, animation name}. A callback
// is a function, an action's name, or a list {action name, arguments...}.
#include "core/actions/animation_helpers.h"
#include "core/framework.h"
#include "core/util/lists.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

// What the engine tells the handler of.
constexpr int kEnded = 2;
constexpr int kCompleted = 3;
constexpr int kEvent = 5;

// The elements of an entry.
constexpr int kCallback = 1;
constexpr int kAnimation = 2;

// The editor may put "0x" and eight digits in front of a name.
std::string_view without_id(std::string_view name) {
  constexpr std::size_t kIdSize = 10;
  return name.starts_with("0x") ? name.substr(std::min(kIdSize, name.size())) : name;
}

bool is_spine(Value node) {
  return node && node["type"] == "SpineQuad";
}

void fire_event(Table entries, Value animation, Value event) {
  const Value entry = entries[event];
  if (!entry || entry[kAnimation] != animation) return;
  entries.set(event, script::nil);
  const Value callback = entry[kCallback];
  if (callback.is_function()) {
    callback();
  } else {
    framework(entries.state())["RunAction"](callback);
  }
}

// Only the entries present at the start fire, and each leaves before it runs, so what a callback
// registers stays for the next time.
void fire_end(Table entries, Value animation) {
  const State state = entries.state();
  const Table due = state.table();
  for (auto [event, entry] : entries.pairs()) {
    if (entry[kAnimation] == animation) due.raw_set(event, entry);
  }
  for (const Value event : keys_by_text(due).elements()) {
    const Value entry = due.raw(event);
    if (entries.raw(event) != entry) continue;
    entries.raw_set(event, script::nil);
    const Value callback = entry[kCallback];
    callback.is_function() ? callback() : framework(state)["RunAction"](entry);
  }
}

void handle(Value node, Value kind, Value animation, Value event) {
  const auto entries = node["d"]["spine_cb"].try_as<Table>();
  if (!entries) return;
  if (kind == kEvent) fire_event(*entries, animation, event);
  // The check takes two calls of one overloaded operator as equal, whatever their operands.
  if (kind == kEnded || kind == kCompleted) {  // NOLINT(misc-redundant-expression)
    fire_end(*entries, animation);
  }
}

void register_callback(State state, Value node, std::string_view event, std::string_view animation,
                       Value callback) {
  if (!is_spine(node)) return;
  node["setCallback"](state.named_functions().raw("gfaction.spine_handler"));
  const Table entries = node["d"].as<Table>().subtable("spine_cb");
  entries.set(without_id(event), state.list(callback, without_id(animation)));
}

// Without a name the node plays its default animation, as its own playAnim does.
script::Results play(State state, Value node, std::optional<std::string_view> animation, Value loop,
                     Value time) {
  if (!is_spine(node)) return state.results(0);
  const Value name = animation ? state.value(without_id(*animation)) : state.value(script::nil);
  return state.tail_call(node["playAnim"], name, loop, time);
}

}  // namespace

void define_spine_helpers(const script::Library& gf) {
  internals(gf.table().state(), "gfaction").define("spine_handler", handle);
  gf.define("RegAnimCB", register_callback);
  gf.define("PlayAnim", play);
}

}  // namespace gf::core
