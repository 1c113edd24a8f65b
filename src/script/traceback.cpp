// Tracebacks that name each function as the author knows it.
//
// The VM's own traceback names a function after the first loaded module that holds it, in the hash
// order of package.loaded. Many modules of the framework answer one and the same table, so one
// function got a different module's name from run to run. Here the search has a fixed order: the
// tables that the layers above named (the framework's table as "GF"), the globals, the script
// library's modules, then the other loaded modules by name; within a table the first key in text
// order wins. The rest of the text is the VM's own form. The script library's debug.traceback,
// which games hand to xpcall, writes the same.
#include <lauxlib.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "script/script.h"

namespace gf::script {
namespace {

constexpr RegistryKey kNamedTables{"tables that name functions in tracebacks"};

// The script library's own modules, which other modules may copy functions from (the coroutine
// pool's answers coroutine.yield): the author knows these functions by these names.
constexpr const char* kStandardLibraries[] = {"coroutine", "string", "table", "math",   "utf8",
                                              "io",        "os",     "debug", "package"};

// The levels shown before and after the "..." of a deep stack, as in the VM's own traceback.
constexpr int kLevelsBefore = 10;
constexpr int kLevelsAfter = 11;

// The first key in text order under which the table at `table_slot` holds the function at
// `function_slot`.
std::optional<std::string> key_of(lua_State* thread, int table_slot, int function_slot) {
  std::optional<std::string> found;
  lua_pushnil(thread);
  while (lua_next(thread, table_slot) != 0) {
    if (lua_type(thread, -2) == LUA_TSTRING && lua_rawequal(thread, -1, function_slot) != 0) {
      std::string key = lua_tostring(thread, -2);
      if (!found || key < *found) found = std::move(key);
    }
    lua_pop(thread, 1);
  }
  return found;
}

// The names of a table of tables (name to table, or table to name) that hold tables, sorted.
std::vector<std::string> sorted_names(lua_State* thread, int slot, bool names_are_keys) {
  std::vector<std::string> names;
  lua_pushnil(thread);
  while (lua_next(thread, slot) != 0) {
    const int name = names_are_keys ? -2 : -1;
    const int table = names_are_keys ? -1 : -2;
    if (lua_type(thread, name) == LUA_TSTRING && lua_type(thread, table) == LUA_TTABLE) {
      names.emplace_back(lua_tostring(thread, name));
    }
    lua_pop(thread, 1);
  }
  std::ranges::sort(names);
  return names;
}

// Pushes the table that the registry's table at `slot` names `name`, whichever way round it holds
// them.
void push_named(lua_State* thread, int slot, const std::string& name, bool names_are_keys) {
  if (names_are_keys) {
    lua_getfield(thread, slot, name.c_str());
    return;
  }
  lua_pushnil(thread);
  while (lua_next(thread, slot) != 0) {
    if (lua_type(thread, -1) == LUA_TSTRING && name == lua_tostring(thread, -1)) {
      lua_pop(thread, 1);
      return;  // the key, the table, is left
    }
    lua_pop(thread, 1);
  }
  lua_pushnil(thread);
}

std::optional<std::string> search(lua_State* thread, int function_slot, int tables_slot,
                                  bool names_are_keys, const char* skipped) {
  for (const std::string& name : sorted_names(thread, tables_slot, names_are_keys)) {
    if (name == skipped) continue;
    push_named(thread, tables_slot, name, names_are_keys);
    const std::optional<std::string> key = key_of(thread, lua_gettop(thread), function_slot);
    lua_pop(thread, 1);
    if (key) return fmt::format("{}.{}", name, *key);
  }
  return std::nullopt;
}

// The name of the function at `function_slot` in a table that everyone can reach.
std::optional<std::string> reachable_name(lua_State* thread, int function_slot) {
  const int top = lua_gettop(thread);
  std::optional<std::string> name;
  lua_rawgetp(thread, LUA_REGISTRYINDEX, &kNamedTables);
  if (lua_istable(thread, -1)) name = search(thread, function_slot, top + 1, false, "");
  if (!name) {
    lua_pushglobaltable(thread);
    name = key_of(thread, lua_gettop(thread), function_slot);
  }
  if (!name) {
    lua_getfield(thread, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    const int loaded = lua_gettop(thread);
    if (lua_istable(thread, loaded)) {
      for (const char* library : kStandardLibraries) {
        if (lua_getfield(thread, loaded, library) == LUA_TTABLE) {
          if (const auto key = key_of(thread, lua_gettop(thread), function_slot)) {
            name = fmt::format("{}.{}", library, *key);
          }
        }
        lua_settop(thread, loaded);
        if (name) break;
      }
      if (!name) name = search(thread, function_slot, loaded, true, "_G");
    }
  }
  lua_settop(thread, top);
  return name;
}

std::string function_name(lua_State* thread, lua_Debug& frame) {
  lua_getinfo(thread, "f", &frame);
  const std::optional<std::string> reachable = reachable_name(thread, lua_gettop(thread));
  lua_pop(thread, 1);
  if (reachable) return fmt::format("function '{}'", *reachable);
  if (*frame.namewhat != '\0') return fmt::format("{} '{}'", frame.namewhat, frame.name);
  if (*frame.what == 'm') return "main chunk";
  if (*frame.what != 'C')
    return fmt::format("function <{}:{}>", frame.short_src, frame.linedefined);
  return "?";
}

int last_level(lua_State* thread) {
  lua_Debug frame;
  int level = 0;
  while (lua_getstack(thread, level + 1, &frame) != 0) ++level;
  return level;
}

// The script library's debug.traceback([thread,] [message [, level]]), in the form above. A
// message that is no text and no number comes back untouched, as the VM's own does it.
int script_traceback(lua_State* thread) {
  const bool other = lua_type(thread, 1) == LUA_TTHREAD;
  lua_State* walked = other ? lua_tothread(thread, 1) : thread;
  const int message = other ? 2 : 1;
  if (lua_isnoneornil(thread, message) == 0 && lua_isstring(thread, message) == 0) {
    lua_pushvalue(thread, message);
    return 1;
  }
  const auto level =
      static_cast<int>(luaL_optinteger(thread, message + 1, walked == thread ? 1 : 0));
  // The walk uses the walked thread's stack, which must not raise where it does not run.
  if (walked != thread && lua_checkstack(walked, LUA_MINSTACK) == 0) {
    return luaL_error(thread, "no room for a traceback");
  }
  std::string text = detail::traceback_text(walked, level);
  if (lua_isnoneornil(thread, message) == 0) {
    text = fmt::format("{}\n{}", lua_tostring(thread, message), text);
  }
  lua_pushlstring(thread, text.data(), text.size());
  return 1;
}

}  // namespace

void detail::name_functions_in_script_tracebacks(lua_State* thread) {
  if (lua_getglobal(thread, "debug") == LUA_TTABLE) {
    lua_pushcfunction(thread, script_traceback);
    lua_setfield(thread, -2, "traceback");
  }
  lua_pop(thread, 1);
}

std::string detail::traceback_text(lua_State* thread, int level) {
  luaL_checkstack(thread, LUA_MINSTACK, "no room for a traceback");
  std::string text = "stack traceback:";
  const int last = last_level(thread);
  int shown_before_gap = last - level > kLevelsBefore + kLevelsAfter ? kLevelsBefore : -1;
  lua_Debug frame;
  while (lua_getstack(thread, level++, &frame) != 0) {
    if (shown_before_gap-- == 0) {
      text += "\n\t...";
      level = last - kLevelsAfter + 1;
      continue;
    }
    lua_getinfo(thread, "Slnt", &frame);
    text += fmt::format("\n\t{}:", frame.short_src);
    if (frame.currentline > 0) text += fmt::format("{}:", frame.currentline);
    text += " in " + function_name(thread, frame);
    if (frame.istailcall != 0) text += "\n\t(...tail calls...)";
  }
  return text;
}

void State::name_in_tracebacks(Table table, std::string_view name) const {
  const Scope scope(*this);
  stored_table(kNamedTables).raw_set(table, name);
}

}  // namespace gf::script
