/*
 * Reports what one value holds directly, handing each held table, function, coroutine or userdata
 * to a visitor with a path label; it also reads a function's facts and opens the registry.
 * for_each_reference picks the walks that fit the value, and those that push values one at a time
 * end in visit_top, which claims the value, reports it if it is an object and drops the slot.
 * Nothing here recurses, so following a path further is the visitor's work. The stack walk reads
 * the VM's internal call records, so it depends on their layout.
 */
#include "script/reflection.h"

#include <lstate.h>

#include <algorithm>

#include "script/script.h"

namespace gf::script {
namespace {

constexpr std::size_t kLongestKeyText = 80;

bool is_object(Value value) {
  return value.is_table() || value.is_function() || value.is_userdata() || value.is_coroutine();
}

// Cuts by bytes written, but only where a character starts, so UTF-8 stays whole: 81 letters give
// 80 and "...", while a two-byte character that begins as the 80th byte is kept in full. A newline
// becomes \010, in decimal.
std::string printable(std::string_view text) {
  std::string shown;
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    const bool continues_character = (byte & 0xC0) == 0x80;
    if (shown.size() >= kLongestKeyText && !continues_character) return shown + "...";
    shown += byte < ' ' ? fmt::format("\\{:03}", byte) : std::string(1, character);
  }
  return shown;
}

std::string field_label(Value key) {
  if (const auto name = key.try_as<std::string_view>()) return "." + printable(*name);
  if (key.is_integer()) return fmt::format("[{}]", key.as<Integer>());
  if (key.is_number()) return fmt::format("[{}]", key.as<double>());
  if (key.is_boolean()) return fmt::format("[{}]", key.is_true());
  return fmt::format("[{}]", key.type_name());
}

// Takes the value on top of the stack, and gives its slot back. Only some values have a name.
void visit_top(lua_State* thread, std::string_view kind, std::string_view name,
               const ReferenceVisitor& visit) {
  const Value target = detail::claim_value(thread);
  // Names the VM makes up begin with a parenthesis, such as "(for state)", and a native function's
  // upvalues have an empty name. Both are labelled by kind alone, as in <local>.
  const bool has_name = !name.empty() && !name.starts_with('(');
  if (is_object(target)) {
    visit(target,
          has_name ? fmt::format("<{} {}>", kind, printable(name)) : fmt::format("<{}>", kind));
  }
  lua_settop(thread, target.slot() - 1);
}

std::string_view weak_mode(Table table) {
  const auto metatable = table.metatable().try_as<Table>();
  return metatable ? metatable->raw("__mode").try_as<std::string_view>().value_or("") : "";
}

void visit_entries(Table table, const ReferenceVisitor& visit) {
  const std::string_view mode = weak_mode(table);
  // Mode "k" leaves out the keys but still reports the values, "v" does the reverse, and "kv"
  // reports neither.
  const bool holds_keys = mode.find('k') == std::string_view::npos;
  const bool holds_values = mode.find('v') == std::string_view::npos;
  for (const auto [key, value] : table.pairs()) {
    if (holds_keys && is_object(key)) visit(key, "<key>");
    if (holds_values && is_object(value)) visit(value, field_label(key));
  }
}

void visit_upvalues(Value function, const ReferenceVisitor& visit) {
  lua_State* thread = function.thread();
  for (int i = 1; const char* name = lua_getupvalue(thread, function.slot(), i); ++i) {
    visit_top(thread, "upvalue", name, visit);
  }
}

void visit_stack(Value holder, const ReferenceVisitor& visit) {
  lua_State* thread = holder.thread();
  lua_State* coroutine = lua_tothread(thread, holder.slot());
  // Each value is pushed on the coroutine's own stack before it is moved over, so one slot must be
  // free there. Without it the coroutine is left unvisited.
  if (lua_checkstack(coroutine, 1) == 0) return;
  const auto take = [&](std::string_view kind, std::string_view name) {
    lua_xmove(coroutine, thread, 1);
    visit_top(thread, kind, name, visit);
  };

  // One that has not started has no frame, only its body.
  if (coroutine->ci == &coroutine->base_ci) {
    for (int slot = 1; slot <= lua_gettop(coroutine); ++slot) {
      lua_pushvalue(coroutine, slot);
      take("function", "");
    }
  }
  // Not by lua_getstack, which starts from the top again for every level.
  lua_Debug frame;
  // When the running thread is its own holder, its top frame is the native function that asks, so
  // the walk begins at the caller.
  frame.i_ci = coroutine == thread ? coroutine->ci->previous : coroutine->ci;
  for (; frame.i_ci != nullptr && frame.i_ci != &coroutine->base_ci;
       frame.i_ci = frame.i_ci->previous) {
    lua_getinfo(coroutine, "f", &frame);
    take("function", "");
    for (int i = 1; const char* name = lua_getlocal(coroutine, &frame, i); ++i) take("local", name);
    // Negative numbers reach the extra arguments of a vararg function, -1 being the first.
    for (int i = -1; lua_getlocal(coroutine, &frame, i) != nullptr; --i) take("local", "...");
  }
}

}  // namespace

FunctionFacts facts_of(Function function) {
  lua_State* thread = function.thread();
  lua_Debug record;
  lua_pushvalue(thread, function.slot());
  // Read before lua_getinfo, whose ">" pops the pushed copy.
  const lua_CFunction native = lua_tocfunction(thread, -1);
  lua_getinfo(thread, ">S", &record);
  const bool is_native = record.what == std::string_view("C");
  return {.native = is_native,
          .source = is_native ? "" : record.source,
          .short_source = record.short_src,
          .line_defined = record.linedefined,
          .last_line_defined = record.lastlinedefined,
          .address = reinterpret_cast<const void*>(native)};
}

Table registry(State state) {
  // A handle needs a real slot, so the pseudo-index is copied into one.
  lua_pushvalue(state.thread(), LUA_REGISTRYINDEX);
  return {state.thread(), detail::claim(state.thread())};
}

void for_each_reference(Value holder, const ReferenceVisitor& visit) {
  const Scope scope(holder.state());
  if (const Value metatable = holder.metatable()) visit(metatable, "<metatable>");
  if (const auto table = holder.try_as<Table>()) visit_entries(*table, visit);
  if (holder.is_function()) visit_upvalues(holder, visit);
  if (holder.is_coroutine()) visit_stack(holder, visit);
  if (holder.is_userdata()) {
    lua_getuservalue(holder.thread(), holder.slot());
    visit_top(holder.thread(), "user value", "", visit);
  }
}

}  // namespace gf::script
