/*
 * Replaces Lua's module searchers and keeps a stack of the modules being loaded, so that a
 * circular require fails with the chain of names instead of recursing. `require` asks the guarded
 * searchers in turn; a loader that one of them finds comes back bound into load_once_at_a_time,
 * which holds the module's name on the stack while the loader runs. The package library has to be
 * open before set_module_search is called.
 */
#include "script/modules.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace gf::script {
namespace {

constexpr RegistryKey kNativeModules{"native modules"};

// The modules whose loaders are running, outermost first. Until its loader returns, a module is
// not in package.loaded, so a module that requires one of these would load it again, for ever.
struct LoadingModules {
  std::vector<std::string> names;
};

class Loading {
 public:
  Loading(std::vector<std::string>& names, std::string name) : names_(names) {
    names_.push_back(std::move(name));
  }
  // A copy would pop a second name. Popping the last one is right because loaders nest: an inner
  // one ends before the outer goes on.
  Loading(const Loading&) = delete;
  Loading& operator=(const Loading&) = delete;
  ~Loading() { names_.pop_back(); }  // also when the loader raises: this touches no VM

 private:
  std::vector<std::string>& names_;
};

// "gf requires const, which requires gf"
std::string describe_cycle(const std::vector<std::string>& names, std::size_t first,
                           std::string_view again) {
  // With main, gf and const loading and gf required again, `first` is 1, so the text starts at gf
  // and leaves main out. The last turn, at names.size(), adds `again`.
  std::string text = names[first];
  for (std::size_t i = first + 1; i <= names.size(); ++i) {
    text += i == first + 1 ? " requires " : ", which requires ";
    text += i < names.size() ? std::string_view(names[i]) : again;
  }
  return text;
}

// Runs a module's loader. It cannot wait: `require` calls it in a way that cannot.
Value load_once_at_a_time(State state, Function loader, std::string name, Values args) {
  std::vector<std::string>& loading = state.instance<LoadingModules>().names;
  if (const auto found = std::ranges::find(loading, name); found != loading.end()) {
    // Level 0 is this loader and level 1 is `require`, so level 2 gives the position of the script
    // that called `require`.
    fail_at(2, "circular require: the module '{}' is required while it loads ({})", name,
            describe_cycle(loading, found - loading.begin(), name));
  }
  const Loading guard(loading, name);
  return loader(name, args);
}

// Hands out the searcher's loader behind load_once_at_a_time.
Results search_guarded(State state, Function searcher, Value name) {
  const Values found = searcher.call_for_all(name);
  // No loader: the answer passes through unchanged, for `require` to add to its message.
  if (!found[0].is_function()) return state.results(found);
  const Function loader =
      state.function("load", load_once_at_a_time).bound_to(found[0].as<Function>());
  return state.results(loader, found.from(1));
}

Function guarded(State state, Value searcher) {
  return state.function("searcher", search_guarded).bound_to(searcher);
}

// A searcher answers a loader and its second argument, or a line for the "not found" message.
Function file_searcher(State owner, SearchPath search_path) {
  return owner.function("searcher",
                        [search = std::move(search_path)](State state, std::string name) {
                          // "game.units" in the folder "scripts" becomes "scripts/game/units.lua".
                          std::ranges::replace(name, '.', '/');
                          std::string tried;
                          for (const std::string& folder : search.folders) {
                            const std::string path = fmt::format("{}/{}.lua", folder, name);
                            std::error_code unreadable;
                            if (std::filesystem::is_regular_file(search.root / path, unreadable)) {
                              // The first folder with the file wins. A file that is found but
                              // cannot be read raises here, so the search does not go on past it.
                              return state.results(load_script(state, search.root, path), path);
                            }
                            tried += fmt::format("\n\tno file '{}'", path);
                          }
                          return state.results(tried);
                        });
}

Results search_native(State state, std::string_view name) {
  if (const Value open = native_modules(state).raw(name)) return state.results(open);
  return state.results(fmt::format("\n\tno native module '{}'", name));
}

}  // namespace

Table native_modules(State state) {
  return state.stored_table(kNativeModules);
}

void set_module_search(State state, SearchPath project, SearchPath framework) {
  const Value package = state.globals()["package"];
  // Read before the list is replaced. Call this once for a state: a second call would guard the
  // preload searcher twice, and the inner guard would take the name just added by the outer one
  // for a cycle.
  const Value search_preload = package["searchers"][1];
  package.set("searchers", state.list(guarded(state, search_preload),
                                      guarded(state, file_searcher(state, std::move(project))),
                                      guarded(state, state.function("searcher", search_native)),
                                      guarded(state, file_searcher(state, std::move(framework)))));
}

Function load_script(State state, const std::filesystem::path& root, const std::string& path) {
  const std::ifstream file(root / path, std::ios::binary);
  if (!file) fail("cannot read the script {}", (root / path).string());
  std::ostringstream contents;
  contents << file.rdbuf();

  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  // A view into `contents`, which must outlive the load below.
  std::string_view source = contents.view();
  if (source.starts_with(kByteOrderMark)) source.remove_prefix(kByteOrderMark.size());
  return state.load(source, "@" + path);
}

Value State::require(std::string_view module) const {
  return globals()["require"](module);
}

Value State::require_if_present(std::string_view module) const {
  const Value package = globals()["package"];
  if (const Value loaded = package["loaded"][module]) return loaded;
  for (const Value searcher : package["searchers"].elements()) {
    // This only asks whether the module exists; `require` then searches again and loads it. Errors
    // raised by a searcher or by the module still reach the caller, and only a module that no
    // searcher finds gives nil.
    if (searcher(module).is_function()) return require(module);
  }
  return value(nil);
}

}  // namespace gf::script
