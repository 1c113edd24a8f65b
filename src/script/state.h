#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "script/unwinding.h"
#include "script/value.h"

namespace gf::script {

class Results;
class Continuation;

namespace detail {
// "stack traceback:" and a line for each level from `level` outwards.
std::string traceback_text(lua_State* thread, int level);
// Gives the script library's debug.traceback that form.
void name_functions_in_script_tracebacks(lua_State* thread);
}  // namespace detail

// Names a value that C++ keeps per VM, out of the scripts' sight. The key's address is its
// identity:
//   inline constexpr script::RegistryKey kSettings{"settings"};
struct RegistryKey {
  const char* name;
};

// The running thread of a VM: where new values are made. A native function gets it by declaring a
// parameter of this type.
class State {
 public:
  explicit State(lua_State* thread) : thread_(thread) {}

  template <typename T>
  Value value(const T& value) const;
  template <typename... Args>
  Values values(const Args&... args) const;
  Table table(int elements = 0, int fields = 0) const;
  template <typename... Args>
  Table list(const Args&... elements) const;  // nils stay as gaps
  Table weak_table(const char* mode) const;   // "k", "v" or "kv"
  Coroutine coroutine(Function body) const;
  Value to_number(Value value) const;  // what `tonumber` gives

  // A native function of any callable; see native.h. One made by function() cannot be saved. One
  // made by named_function() is saved as its name, which must stay the same in later versions.
  template <typename Callable>
  Function function(std::string_view name, Callable callable) const;
  template <typename Callable>
  Function named_function(std::string_view name, Callable callable) const;
  Table named_functions() const;  // name to function

  // A userdata that owns a T. The metatable is given a finaliser, and hidden from scripts.
  template <typename T, typename... Args>
  Value make_object(Table metatable, Args&&... args) const;

  Table globals() const;
  Value stored(const RegistryKey& key) const;
  template <typename T>
  void store(const RegistryKey& key, const T& value) const;
  // Made empty when nothing is stored yet; weak, as by weak_table, when a mode is given.
  Table stored_table(const RegistryKey& key, const char* weak_mode = nullptr) const;

  // This VM's one T, which lives until the VM closes. Made by emplace_instance, or else
  // default-constructed on first use.
  template <typename T>
  T& instance() const;
  template <typename T, typename... Args>
  T& emplace_instance(Args&&... args) const;

  Value require(std::string_view module) const;
  Value require_if_present(std::string_view module) const;  // nil when no searcher finds it
  Function load(std::string_view source, const std::string& chunk_name) const;

  // Through the global `print`, so that a game that replaces it sees the framework's lines too.
  template <typename... Args>
  void print(const Args&... args) const {
    globals()["print"](args...);
  }

  Coroutine running() const;
  bool is_main_thread() const;
  bool can_wait() const { return lua_isyieldable(thread_) != 0; }
  std::string traceback(int level = 1) const;
  // Tracebacks name a function that `table` holds as name.key, before they look anywhere else.
  void name_in_tracebacks(Table table, std::string_view name) const;
  void collect_garbage() const;
  std::size_t bytes_in_use() const;

  // Runs body, and throws Error with a traceback when it raises. Handles from outside can be read
  // inside; those made inside, and what is assigned to a Variable there, end with it.
  void protect(const std::function<void()>& body) const;
  // The same, but the Error holds only the message: for errors that are counted, not shown, since
  // naming the functions of a traceback searches every loaded module.
  void protect_without_traceback(const std::function<void()>& body) const;

  // Ways for a native function to end; what they answer must be returned at once.
  template <typename... Args>
  Results results(const Args&... results) const;
  // Ends with the results of a call that may wait.
  template <typename... Args>
  Results tail_call(Value function, const Args&... args) const;
  // Goes on in the named function `step` after a call that may wait, or after a yield:
  //   return state.then("cache.store", table, key).call(compute, key);
  // The step gets the kept values, then the results. Only they stay on the waiting stack.
  template <typename... Kept>
  Continuation then(const char* step, const Kept&... kept) const;

  // For src/script and src/persist only.
  lua_State* thread() const { return thread_; }

 private:
  lua_State* thread_;
};

// Gives back the slots taken while it lived.
class Scope {
 public:
  explicit Scope(State state) : thread_(state.thread()), top_(lua_gettop(thread_)) {}
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  ~Scope() {
    if (!Unwinding::is_in_flight()) lua_settop(thread_, top_);
  }

 private:
  lua_State* thread_;
  int top_;
};

// A slot that can be assigned, for a value that must outlive the loop step that found it.
class Variable {
 public:
  explicit Variable(Value initial);
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

  template <typename T>
  void set(const T& value);
  Value get() const;

 private:
  lua_State* thread_;
  int slot_;
};

// Keeps a value alive for a C++ object, such as a callback. The collector cannot see through it, so
// a value that refers back to the Ref's owner is never freed. It may outlive the VM.
class Ref {
 public:
  Ref() = default;
  explicit Ref(Value value);
  Ref(Ref&& other) noexcept;
  Ref& operator=(Ref&& other) noexcept;
  ~Ref();

  explicit operator bool() const { return id_ > 0; }
  Value get(State state) const;  // nil when empty

 private:
  std::weak_ptr<lua_State> main_thread_;
  int id_ = 0;
};

// One level of native recursion over script data. It raises before the native stack can overflow,
// which is also how endless data, such as a cycle, ends.
class Nesting {
 public:
  Nesting(State state, std::string_view what);
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
  ~Nesting() { --depth_; }

 private:
  int& depth_;
};

}  // namespace gf::script
