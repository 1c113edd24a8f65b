// The one door through which scripts enter C++.
//
// A native function runs inside run_body(), which turns exceptions into script errors. A function
// that wants to wait does not call or yield itself: it returns a description (Results), and
// finish() carries it out from a frame that holds nothing but integers, so the yield's long jump
// skips no destructor. What stays on the waiting stack is the name of the next step and the values
// kept for it, which is why such a frame can be saved and restored.
#include "script/native.h"

#include <lauxlib.h>

namespace gf::script {
namespace {

constexpr RegistryKey kNamedFunctions{"named native functions"};
constexpr RegistryKey kNativeMetatable{"metatable of native functions"};

// A native function is a closure of enter() or enter_bound() with one of these as upvalue 1.
struct Native {
  std::string name;
  detail::NativeBody body;
};

// The contexts of continue_native. Saves hold them.
constexpr lua_KContext kReturnResults = 0;
constexpr lua_KContext kRunStep = 1;

const Native& native_at(lua_State* thread, int index) {
  // A finaliser may call a function that has been finalised before it.
  auto* header = static_cast<detail::ObjectHeader*>(lua_touserdata(thread, index));
  if (header == nullptr || header->type != &detail::type_key<Native>) [[unlikely]]
    luaL_error(thread, "attempt to call a native function that no longer exists");
  return *static_cast<Native*>(header->object());
}

// Texts quoted and cut short, numbers and booleans as they are, anything else by its type.
std::string describe_briefly(lua_State* thread, int slot) {
  constexpr std::size_t kLongest = 40;
  switch (lua_type(thread, slot)) {
    case LUA_TNIL:
      return "nil";
    case LUA_TBOOLEAN:
      return lua_toboolean(thread, slot) != 0 ? "true" : "false";
    case LUA_TNUMBER:
      return lua_isinteger(thread, slot) != 0 ? fmt::format("{}", lua_tointeger(thread, slot))
                                              : fmt::format("{:.14g}", lua_tonumber(thread, slot));
    case LUA_TSTRING: {
      std::size_t size = 0;
      const char* data = lua_tolstring(thread, slot, &size);
      const std::string_view text(data, size);
      return text.size() > kLongest ? fmt::format("\"{}...\"", text.substr(0, kLongest))
                                    : fmt::format("\"{}\"", text);
    }
    default:
      return luaL_typename(thread, slot);
  }
}

// "GF.DBTable(5)"
std::string describe_call(const Native& native, Values args, int bound) {
  constexpr int kMostShown = 6;
  std::string call = native.name + "(";
  for (int i = bound; i < args.size() && i < bound + kMostShown; ++i) {
    if (i > bound) call += ", ";
    call += describe_briefly(args.thread(), args.first_slot() + i);
  }
  return call + (args.size() > bound + kMostShown ? ", ...)" : ")");
}

Results run_body(const Native& native, Values args, int bound) {
  lua_State* thread = args.thread();
  try {
    detail::ArgumentReader reader{args, native.name, bound};
    return native.body(reader);
  } catch (const ErrorAt& error) {
    lua_settop(thread, 0);
    luaL_where(thread, error.level());
    lua_pushstring(thread, error.what());
  } catch (const Mismatch& mismatch) {
    const std::string message =
        fmt::format("{} in {}", mismatch.what(), describe_call(native, args, bound));
    lua_settop(thread, 0);
    luaL_where(thread, 1);
    lua_pushstring(thread, message.c_str());
  } catch (const std::exception& exception) {
    lua_settop(thread, 0);
    luaL_where(thread, has_traceback(exception.what()) ? 0 : 1);  // level 0 has no position
    lua_pushstring(thread, exception.what());
  }
  lua_concat(thread, 2);
  lua_error(thread);
  __builtin_unreachable();
}

// The stack holds the step's name, then its arguments.
Results run_step(lua_State* thread) {
  detail::reserve(thread);
  const Values frame(thread, 1, lua_gettop(thread));
  const Value step = State(thread).named_functions().raw(frame[0]);
  if (!step.is_function() || lua_getupvalue(thread, step.slot(), 1) == nullptr) {
    luaL_error(thread, "no native function is named '%s'", frame[0].text().data());
  }
  const Native& native = native_at(thread, -1);
  lua_settop(thread, frame.size());
  return run_body(native, frame.from(1), 0);
}

void drop_all_but_operands(lua_State* thread, const Results& results) {
  const int first_operand = lua_gettop(thread) - results.count + 1;
  int size = 0;
  for (int i = 0; i < results.kept_count; ++i) lua_copy(thread, results.kept_slot + i, ++size);
  for (int i = 0; i < results.count; ++i) lua_copy(thread, first_operand + i, ++size);
  lua_settop(thread, size);
}

int finish(lua_State* thread, Results results) {
  while (results.kind != Results::Kind::Return) {
    drop_all_but_operands(thread, results);
    const lua_KContext context = results.kept_count > 0 ? kRunStep : kReturnResults;
    if (results.kind == Results::Kind::Yield) {
      return lua_yieldk(thread, results.count, context, continue_native);
    }
    lua_callk(thread, results.count - 1, LUA_MULTRET, context, continue_native);
    if (context == kReturnResults) return lua_gettop(thread);
    results = run_step(thread);
  }
  return results.count;
}

int enter(lua_State* thread) {
  const Native& native = native_at(thread, lua_upvalueindex(1));
  return finish(thread, run_body(native, {thread, 1, lua_gettop(thread)}, 0));
}

int enter_bound(lua_State* thread) {
  const Native& native = native_at(thread, lua_upvalueindex(1));
  lua_pushvalue(thread, lua_upvalueindex(2));
  lua_insert(thread, 1);
  return finish(thread, run_body(native, {thread, 1, detail::claim(thread)}, 1));
}

}  // namespace

std::string describe_briefly(Value value) {
  return describe_briefly(value.thread(), value.slot());
}

std::string describe_list(Table list) {
  constexpr Integer kMostShown = 6;
  const Integer last = list.last_index();
  std::string text = "{";
  for (Integer i = 1; i <= last && i <= kMostShown; ++i) {
    const Scope scope(list.state());
    text += (i > 1 ? ", " : "") + describe_briefly(list.raw(i));
  }
  return text + (last > kMostShown ? ", ...}" : "}");
}

int continue_native(lua_State* thread, int /*status*/, lua_KContext context) {
  return context == kRunStep ? finish(thread, run_step(thread)) : lua_gettop(thread);
}

Table State::named_functions() const {
  return stored_table(kNamedFunctions);
}

Function Function::bound_to(Value first) const {
  if (lua_tocfunction(thread(), slot()) != enter) fail("only a native function can be bound");
  lua_getupvalue(thread(), slot(), 1);
  detail::push(thread(), first);
  lua_pushcclosure(thread(), enter_bound, 2);
  return {thread(), detail::claim(thread())};
}

std::string Library::qualified(const char* key) const {
  return fmt::format("{}.{}", prefix_, key);
}

namespace detail {

void ArgumentReader::reject(const char* expected, Value found) const {
  const std::string_view key = function.substr(function.rfind('.') + 1);
  fail("bad argument #{} to '{}' ({})", position - bound, key, mismatch(expected, found));
}

Function make_function(State state, std::string_view name, NativeBody body) {
  state.make_object<Native>(state.stored_table(kNativeMetatable),
                            Native{std::string(name), std::move(body)});
  lua_pushcclosure(state.thread(), enter, 1);
  return {state.thread(), claim(state.thread())};
}

Function make_named_function(State state, std::string_view name, NativeBody body) {
  const Function function = make_function(state, name, std::move(body));
  const Scope scope(state);
  state.named_functions().raw_set(name, function);
  return function;
}

}  // namespace detail
}  // namespace gf::script
