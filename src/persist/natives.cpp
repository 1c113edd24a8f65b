/*
 * Learns the addresses of the standard library's C functions, private ones included, by using the
 * library in a temporary VM, and keeps them for the whole process. natives_by_name joins these
 * with the tables and named functions of the caller's state. The continuation functions translate
 * between the pointer that a native call frame holds and the name that an image stores.
 */
#include "persist/natives.h"

#include <string>
#include <vector>

#include "script/vm.h"

#include "persist/internals.h"

namespace gf::persist {
namespace {

using script::State;

constexpr script::RegistryKey kFormerOperations{"former operations"};

constexpr const char* kLibraries[] = {"_G", "coroutine", "debug",  "io",    "math",
                                      "os", "package",   "string", "table", "utf8"};

struct StandardLibrary {
  std::vector<std::pair<std::string, lua_CFunction>> functions;
  lua_CFunction wrapper = nullptr;
  lua_KFunction finish_protected_call = nullptr;
};

// Notes plain C functions only, since an address is all there is to them and it holds good in any
// VM. Closures and tables belong to one VM and are passed over.
void note_function(StandardLibrary& library, std::string name, script::Value function) {
  const TValue raw = raw_value(function);
  if (ttislcf(&raw)) library.functions.emplace_back(std::move(name), fvalue(&raw));
}

// The functions are private to the library's source files, so they are found by using it.
void examine(State state, StandardLibrary& library) {
  const script::Table globals = state.globals();
  for (const char* name : kLibraries) {
    for (auto [key, value] : globals[name].as<script::Table>().pairs()) {
      note_function(library, fmt::format("{}.{}", name, key.text()), value);
    }
  }
  note_function(library, "_G.ipairs step", globals["ipairs"](globals));
  note_function(library, "utf8.codes step", globals["utf8"]["codes"](""));

  const script::Value yield = globals["coroutine"]["yield"];
  // Whatever function is wrapped, the closure that comes out runs the same C function, so yield
  // serves as well as any.
  library.wrapper = lua_tocfunction(state.thread(), globals["coroutine"]["wrap"](yield).slot());

  // The probe runs pcall(yield) and stops inside yield. The frame before the current one is then
  // pcall's, and its continuation is the function that finishes a protected call after a resume.
  const script::Coroutine probe = state.coroutine(globals["pcall"].as<script::Function>());
  probe.resume(yield);
  library.finish_protected_call = lua_tothread(state.thread(), probe.slot())->ci->previous->u.c.k;
}

// Taken from a VM of its own, because a game may replace or remove anything in its globals.
const StandardLibrary& standard_library() {
  static const StandardLibrary kLibrary = [] {
    StandardLibrary library;
    script::Vm().run([&](State state) { examine(state, library); });
    return library;
  }();
  return kLibrary;
}

}  // namespace

script::Table natives_by_name(State state) {
  const script::Table natives = state.table();
  const script::Scope scope(state);
  for (const auto& [name, function] : standard_library().functions) {
    lua_pushcfunction(state.thread(), function);
    lua_setfield(state.thread(), natives.slot(), name.c_str());
  }
  // Tables belong to a state, so unlike the functions above they come from the caller's own
  // globals.
  for (const char* name : kLibraries) natives.raw_set(name, state.globals().raw(name));
  // In this VM require is a closure with an upvalue, so note_function skips it.
  natives.raw_set("_G.require", state.globals().raw("require"));
  for (auto [name, function] : state.named_functions().pairs()) natives.raw_set(name, function);
  return natives;
}

lua_CFunction wrapper_function() {
  return standard_library().wrapper;
}

// None stands for a null pointer, so a frame without a continuation has a name too. An empty
// result means a function that images have no name for.
std::optional<Continuation> continuation_name(lua_KFunction function) {
  for (const auto name : {Continuation::None, Continuation::ProtectedCall, Continuation::Native}) {
    if (continuation_function(name) == function) return name;
  }
  return std::nullopt;
}

lua_KFunction continuation_function(Continuation name) {
  if (name == Continuation::ProtectedCall) return standard_library().finish_protected_call;
  return name == Continuation::Native ? script::continue_native : nullptr;
}

script::Table former_operations(State state) {
  if (!state.stored(kFormerOperations)) state.store(kFormerOperations, state.weak_table("k"));
  return state.stored(kFormerOperations).as<script::Table>();
}

}  // namespace gf::persist
