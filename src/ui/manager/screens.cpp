// Screens: the children of the stage, known by their names.
#include "core/framework.h"
#include "ui/manager/manager.h"
#include "ui/nodes.h"

namespace gf::ui {
namespace {

using core::framework;
using script::Results;
using script::State;
using script::Table;
using script::Value;

constexpr const char* kPathSeparator = "|";

Value stage(State state) {
  return framework(state)["Stage"]();
}

// A name that is not a string gives nil, which callers treat like a screen that is not on the
// stage.
Value find_screen(State state, Value name) {
  return name.is_string() ? stage(state)["getChildByName"](name) : state.value(script::nil);
}

// The event's listeners may wait, so what follows it is a step of its own.
Results add_screen(State state, Value name) {
  // A screen already on the stage is returned as it is, with no second load and no second
  // "UI_added".
  if (const Value present = find_screen(state, name)) return state.results(present);
  const Table gf = framework(state);
  const Value root = gf["loadUI"](name);
  stage(state)["addChild"](root);
  if (gf["is_editor"]) return state.results(root);
  // The child is on the stage before the event, so listeners can find it with `getUI`. The step
  // "gfview.added" passes `root` on as the result of `addUI`.
  return state.then("gfview.added", root).call(gf["trig_event"], "UI_added", name);
}

void destroy_screen(State state, Value root) {
  const Value destroy = framework(state)["DestroyUI"];
  if (destroy && root) destroy(root);
}

// Takes a name or the node itself. The screen leaves the stage and loses its save data first, then
// the listeners hear of it, and it is destroyed only in the step after them. For a name that is
// not on the stage, the data is still dropped and the event still sent, but nothing is destroyed.
Results remove_screen(State state, Value screen) {
  if (screen.is_nil()) return state.results();
  const Table gf = framework(state);
  const Value root = screen.is_string() ? find_screen(state, screen) : screen;
  const Value name = screen.is_string() ? screen : screen["name"];
  if (root) stage(state)["removeChild"](root);
  gf["RemoveUIData"](name);
  if (!gf["is_editor"]) {
    return state.then("gfview.removed", root).call(gf["trig_event"], "UI_removed", name);
  }
  destroy_screen(state, root);
  return state.results();
}

// Emptying the stage this way bypasses `remove_screen`: the old screens' save data stays and no
// "UI_removed" is sent from here.
Results change_screen(State state, Value name) {
  stage(state)["removeAllChildren"]();
  return state.tail_call(framework(state)["addUI"], name);
}

Table children_of(State state, Value node) {
  const Table children = state.table();
  if (node) for_each_child(node, [&](Value child) { children.append(child); });
  return children;
}

// The names "main", "list" and "item" become the path "main|list|item"; a single name gets no
// separator.
Value find_by_names(State state, script::Values names) {
  std::string path;
  for (int i = 0; i < names.size(); ++i) {
    const script::Scope scope(state);
    path.append(i > 0 ? kPathSeparator : "").append(names[i].text());
  }
  return state.require("engine")["FindNode"](path, kPathSeparator);
}

}  // namespace

void define_screen_functions(State state) {
  // These names, after the prefix "gfview.", are the ones that `add_screen` and `remove_screen`
  // give to `then`, so both sides must change together.
  const script::Library steps = core::internals(state, "gfview");
  steps.define("added", [](Value root) { return root; });
  steps.define("removed", destroy_screen);

  const script::Library gf = core::exports(state);
  gf.define("addUI", add_screen);
  gf.define("getUI", find_screen);
  gf.define("removeUI", remove_screen);
  gf.define("changeUI", change_screen);
  gf.define("clear_ui", [](State in) { return change_screen(in, in.value(kCommonScreen)); });
  gf.define("GetAllUI", [](State in) { return children_of(in, stage(in)); });
  gf.define("getUIChildren", children_of);
  gf.define("FindNode", find_by_names);
}

}  // namespace gf::ui
