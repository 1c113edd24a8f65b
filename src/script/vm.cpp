/*
 * Opens and closes the VM and carries errors across the border between C++ and Lua. Vm::run and
 * State::protect pass a body through call_protected into lua_pcall; an exception or script error
 * inside it reaches the caller as Error, once the stack is restored. A Ref holds the VM weakly, so
 * it may outlive it.
 */
#include "script/vm.h"

#include <lauxlib.h>
#include <lualib.h>

#include "script/hook_dispatcher.h"
#include "script/script.h"

namespace gf::script {
namespace {

// Levels of native recursion in one VM. Their frames fit an 8 MiB stack several times over.
constexpr int kMaxNesting = 1000;

// Runs as the message handler, while the frames that raised are still on the stack. A message that
// already has a traceback, as from an inner protected call, gets no second one.
int add_traceback(lua_State* thread) {
  const char* message = luaL_tolstring(thread, 1, nullptr);
  if (has_traceback(message)) return 1;
  const std::string text = fmt::format("{}\n{}", message, detail::traceback_text(thread, 1));
  lua_pushlstring(thread, text.data(), text.size());
  return 1;
}

// Its last argument points to the body.
int run_protected_body(lua_State* thread) {
  const auto& body = *static_cast<const std::function<void()>*>(lua_touserdata(thread, -1));
  try {
    body();
    return 0;
  } catch (const std::exception& exception) {
    lua_settop(thread, 0);
    lua_pushstring(thread, exception.what());
  }
  return lua_error(thread);
}

int keep_message(lua_State* /*thread*/) {
  return 1;
}

// The body runs in a frame of its own, whose first `shared_slots` are copies of the caller's.
void call_protected(lua_State* thread, int shared_slots, const std::function<void()>& body,
                    bool with_traceback = true) {
  const int base = lua_gettop(thread);
  detail::reserve(thread, shared_slots);
  lua_pushcfunction(thread, with_traceback ? add_traceback : keep_message);
  lua_pushcfunction(thread, run_protected_body);
  // The copies become slots 1 to shared_slots of the new frame, so handles that the body captured
  // still find their values. With 3 shared slots and base 3, the handler is at 4, the function at
  // 5, the copies at 6 to 8 and the pointer at 9.
  for (int slot = 1; slot <= shared_slots; ++slot) lua_pushvalue(thread, slot);
  lua_pushlightuserdata(thread, const_cast<std::function<void()>*>(&body));

  const bool failed = lua_pcall(thread, shared_slots + 1, 0, base + 1) != LUA_OK;
  const std::string message =
      failed ? detail::claim_value(thread).try_as<std::string>().value_or("unknown error") : "";
  lua_settop(thread, base);
  if (failed) throw Error(message);
}

}  // namespace

Vm::Vm() {
  lua_State* thread = luaL_newstate();
  if (thread == nullptr) throw std::bad_alloc();
  main_thread_.reset(thread, lua_close);
  *static_cast<Vm**>(lua_getextraspace(thread)) = this;  // every coroutine inherits it
  // Goes through run() because an error outside a protected call would make Lua abort the process.
  run([](State state) {
    luaL_openlibs(state.thread());
    detail::name_functions_in_script_tracebacks(state.thread());
    HookDispatcher::guard_script_hooks(state);
  });
}

Vm::~Vm() {
  main_thread_.reset();  // runs finalisers, which may still use the other members
}

void Vm::run(const std::function<void(State)>& body) {
  lua_State* thread = main_thread_.get();
  // The pointer is already null while lua_close runs, so a finaliser that calls in ends here.
  if (thread == nullptr) fail("the script state is closing");
  call_protected(thread, 0, [&] { body(State(thread)); });
}

void State::protect(const std::function<void()>& body) const {
  call_protected(thread_, lua_gettop(thread_), body);
}

void State::protect_without_traceback(const std::function<void()>& body) const {
  call_protected(thread_, lua_gettop(thread_), body, /*with_traceback=*/false);
}

Ref::Ref(Value value) : main_thread_(Vm::of(value.state()).main_thread_) {
  lua_pushvalue(value.thread(), value.slot());
  id_ = luaL_ref(value.thread(), LUA_REGISTRYINDEX);
}

Ref::Ref(Ref&& other) noexcept
    : main_thread_(std::move(other.main_thread_)), id_(std::exchange(other.id_, 0)) {}

Ref& Ref::operator=(Ref&& other) noexcept {
  // The old reference ends up in taken, whose destructor releases it; self-assignment gets its own
  // back.
  Ref taken(std::move(other));
  std::swap(main_thread_, taken.main_thread_);
  std::swap(id_, taken.id_);
  return *this;
}

Ref::~Ref() {
  // Works on the main thread, since the coroutine that made the Ref may be gone.
  const auto thread = main_thread_.lock();
  if (thread && *this && lua_checkstack(thread.get(), 2) != 0) {
    luaL_unref(thread.get(), LUA_REGISTRYINDEX, id_);
  }
}

Value Ref::get(State state) const {
  if (!*this) return state.value(nil);
  return detail::claim_value(state.thread(), lua_rawgeti(state.thread(), LUA_REGISTRYINDEX, id_));
}

Nesting::Nesting(State state, std::string_view what) : depth_(Vm::of(state).nesting_) {
  // Checked before counting, since a constructor that throws gets no destructor call to undo it.
  // Level 1000 passes, level 1001 fails.
  if (depth_ >= kMaxNesting) fail("{} is nested too deeply, or contains itself", what);
  ++depth_;
}

}  // namespace gf::script
