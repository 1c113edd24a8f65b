#include "script/modules.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace gf::script {
namespace {

constexpr RegistryKey kNativeModules{"native modules"};

// A searcher answers a loader and its second argument, or a line for the "not found" message.
Function file_searcher(State owner, SearchPath search_path) {
  return owner.function("searcher",
                        [search = std::move(search_path)](State state, std::string name) {
                          std::ranges::replace(name, '.', '/');
                          std::string tried;
                          for (const std::string& folder : search.folders) {
                            const std::string path = fmt::format("{}/{}.lua", folder, name);
                            std::error_code unreadable;
                            if (std::filesystem::is_regular_file(search.root / path, unreadable)) {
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
  const Value search_preload = package["searchers"][1];
  package.set("searchers", state.list(search_preload, file_searcher(state, std::move(project)),
                                      state.function("searcher", search_native),
                                      file_searcher(state, std::move(framework))));
}

Function load_script(State state, const std::filesystem::path& root, const std::string& path) {
  const std::ifstream file(root / path, std::ios::binary);
  if (!file) fail("cannot read the script {}", (root / path).string());
  std::ostringstream contents;
  contents << file.rdbuf();

  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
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
    if (searcher(module).is_function()) return require(module);
  }
  return value(nil);
}

}  // namespace gf::script
