// Building trees from view modules.
#include "engine/bindings.h"
#include "engine/display/animator.h"
#include "engine/display/skeleton_player.h"
#include "engine/nodes/node_object.h"
#include "script/finally.h"

namespace gf::engine {
namespace {

using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kCompiledViews{"compiled views"};
constexpr script::RegistryKey kCurrentBuild{"the view that is being built"};

// A view is found like any module, but runs anew for each tree. It is compiled once.
Value view_module(State state, Value name) {
  const Value package = state.globals()["package"];
  if (const Value preloaded = package["preload"][name]) return preloaded;

  const Table compiled = state.stored_table(kCompiledViews);
  if (const Value known = compiled.raw(name)) return known;
  for (const Value searcher : package["searchers"].elements()) {
    const Value found = searcher(name);
    if (!found.is_function()) continue;
    compiled.raw_set(name, found);
    return found;
  }
  script::fail("there is no view '{}'", name.text());
}

Value load_view(State state, std::string_view name) {
  const Value module = view_module(state, state.value(name));
  const Value outer_build = state.stored(kCurrentBuild);
  const Table build = state.table();
  state.store(kCurrentBuild, build);
  script::run_with_cleanup(
      state, [&] { module(name); }, [&] { state.store(kCurrentBuild, outer_build); });

  const Value root = build.raw("root");
  if (root.is_nil()) script::fail("the view '{}' did not hand its root to cacheUI", name);
  return root;
}

void cache_view(State state, Value root) {
  const NodeObject checked(root);
  const auto build = state.stored(kCurrentBuild).try_as<Table>();
  if (build && !build->raw("root")) build->raw_set("root", checked.value());
}

// The nodes stay usable, since it is often one of their own hooks that closes a screen. They are
// freed when the scripts have let go of them.
void destroy_view(State state, Value root) {
  const NodeObject object(root);
  object.remove_from_parent();
  state.instance<Animator>().stop_all_under(object.node());
  state.instance<SkeletonPlayer>().stop_all_under(object.node());
}

}  // namespace

void define_view_functions(const script::Library& engine) {
  engine.define("loadUI", load_view);
  engine.define("cacheUI", cache_view);
  engine.define("DestroyUI", destroy_view);
}

}  // namespace gf::engine
