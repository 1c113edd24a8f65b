// What `require` finds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "script/script.h"

namespace gf::script {

// Folders of script files under one root. A script's chunk name is "@" and its path under the root.
struct SearchPath {
  std::filesystem::path root;
  std::vector<std::string> folders;
};

// Makes `require` look in package.preload, in the project, among the native modules and in the
// framework's scripts, in that order and nowhere else.
void set_module_search(State state, SearchPath project, SearchPath framework);

// Compiles the script at `path` under `root`.
Function load_script(State state, const std::filesystem::path& root, const std::string& path);

Table native_modules(State state);  // name to loader

// `open` runs at the first require of `name`, and what it returns is the module.
template <typename Open>
void add_module(State state, const char* name, Open open) {
  const Scope scope(state);
  native_modules(state).raw_set(name, state.function(name, std::move(open)));
}

}  // namespace gf::script
