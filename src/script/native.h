// Native functions. Any function or lambda can be one; its signature says what it takes and gives,
// and a wrong argument is a script error that names the function and the argument.
//
//   parameter           takes
//   State               no argument: it is the running thread
//   Value, bool         any value; a missing one is nil
//   Table, int, ...     what Value::as takes
//   std::optional<T>    a T or nil
//   T&                  an object made by State::make_object<T>; T::kScriptName names it in errors
//   Values              all the remaining arguments
//
// It returns void, one value (an empty optional is nil), a std::pair or std::tuple of values,
// Values, or Results.
#pragma once

#include <functional>
#include <string>
#include <tuple>

#include "script/transfer.h"

namespace gf::script {

// How a native function ends. It only describes the call or the yield: that is made after the
// function has returned, when none of its C++ objects is alive to be jumped over.
class [[nodiscard]] Results {
 public:
  enum class Kind { Return, Call, Yield };

  Kind kind;
  int count;          // of the values on top of the stack: results, or a function and its arguments
  int kept_slot = 0;  // where the name of the next step lies, followed by the values kept for it
  int kept_count = 0;  // 0 when there is no next step
};

class [[nodiscard]] Continuation {
 public:
  explicit Continuation(Values kept) : kept_(kept) {}

  template <typename... Args>
  Results call(Value function, const Args&... args) const {
    return finish(Results::Kind::Call, detail::push_all(kept_.thread(), function, args...));
  }
  template <typename... Args>
  Results yield(const Args&... values) const {
    return finish(Results::Kind::Yield, detail::push_all(kept_.thread(), values...));
  }

 private:
  Results finish(Results::Kind kind, int count) const {
    return {kind, count, kept_.first_slot(), kept_.size()};
  }

  Values kept_;
};

// For error messages: "nil", 5, "text", table ...; a list as {1, "a", nil, table}.
std::string describe_briefly(Value value);
std::string describe_list(Table list);

// The one continuation of all native functions, which a saved coroutine names. Its context is a
// plain number, and the rest of its state is on the stack.
int continue_native(lua_State* thread, int status, lua_KContext context);

// A table of native functions, each named "prefix.key".
class Library {
 public:
  Library(Table table, std::string_view prefix) : table_(table), prefix_(prefix) {}

  template <typename Callable>
  void define(const char* key, Callable callable) const {
    const Scope scope(table_.state());
    table_.raw_set(key, table_.state().named_function(qualified(key), std::move(callable)));
  }

  Table table() const { return table_; }

 private:
  std::string qualified(const char* key) const;

  Table table_;
  std::string_view prefix_;
};

namespace detail {

// Hands out the arguments of one call in order.
struct ArgumentReader {
  Values args;
  std::string_view function;
  int bound;  // leading arguments that the script did not write, and so does not count
  int position = 0;

  Value next() { return args[position++]; }
  [[noreturn]] void reject(const char* expected, Value found) const;

  template <typename T>
  T convert(Value argument) const {
    std::optional<T> converted = argument.try_as<T>();
    if (!converted) [[unlikely]]
      reject(expected_name<T>(), argument);
    return *std::move(converted);
  }

  template <typename Parameter>
  decltype(auto) read() {
    using T = std::remove_cvref_t<Parameter>;
    if constexpr (std::same_as<T, State>) {
      return args.state();
    } else if constexpr (std::same_as<T, Values>) {
      return args.from(position);
    } else if constexpr (std::same_as<T, Value>) {
      return next();
    } else if constexpr (is_optional<T>) {
      const Value argument = next();
      return argument.is_nil() ? T() : T(convert<typename T::value_type>(argument));
    } else if constexpr (requires { T::kScriptName; }) {
      const Value argument = next();
      T* object = argument.object<T>();
      if (object == nullptr) reject(T::kScriptName, argument);
      return *object;
    } else {
      return convert<T>(next());
    }
  }
};

using NativeBody = std::function<Results(ArgumentReader&)>;

Function make_function(State state, std::string_view name, NativeBody body);
Function make_named_function(State state, std::string_view name, NativeBody body);

template <typename T>
Results to_results(State state, const T& returned) {
  if constexpr (std::same_as<T, Results>) {
    return returned;
  } else if constexpr (requires { std::tuple_size<T>::value; }) {
    return std::apply([&](const auto&... each) { return state.results(each...); }, returned);
  } else {
    return state.results(returned);
  }
}

// Calls the callable as it is constructed: braces are the one way to have arguments evaluated from
// left to right.
template <typename Returned, typename... Parameters>
struct Invocation {
  template <typename Callable>
  Invocation(State state, Callable& callable, Parameters... arguments) {
    if constexpr (std::is_void_v<Returned>) {
      callable(std::forward<Parameters>(arguments)...);
    } else {
      results = to_results(state, callable(std::forward<Parameters>(arguments)...));
    }
  }

  Results results{Results::Kind::Return, 0};
};

template <typename Callable, typename Returned, typename... Parameters>
NativeBody to_body(Callable callable, const std::function<Returned(Parameters...)>* /*signature*/) {
  return [callable = std::move(callable)](ArgumentReader& reader) mutable {
    return Invocation<Returned, Parameters...>{reader.args.state(), callable,
                                               reader.read<Parameters>()...}
        .results;
  };
}

template <typename Callable>
NativeBody to_body(Callable callable) {
  using Signature = decltype(std::function(callable));
  return to_body(std::move(callable), static_cast<const Signature*>(nullptr));
}

}  // namespace detail

template <typename Callable>
Function State::function(std::string_view name, Callable callable) const {
  return detail::make_function(*this, name, detail::to_body(std::move(callable)));
}

template <typename Callable>
Function State::named_function(std::string_view name, Callable callable) const {
  return detail::make_named_function(*this, name, detail::to_body(std::move(callable)));
}

template <typename... Args>
Results State::results(const Args&... results) const {
  return {Results::Kind::Return, detail::push_all(thread_, results...)};
}

template <typename... Args>
Results State::tail_call(Value function, const Args&... args) const {
  return {Results::Kind::Call, detail::push_all(thread_, function, args...)};
}

template <typename... Kept>
Continuation State::then(const char* step, const Kept&... kept) const {
  return Continuation(values(step, kept...));
}

}  // namespace gf::script
