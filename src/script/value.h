// Handles to script values. script.h explains how long they live.
#pragma once

#include <lua.h>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gf::script {

class State;
class Values;
class Pairs;
class Elements;

using Integer = std::int64_t;

// The most values that one call can pass or return.
inline constexpr Integer kMostValues = LUAI_MAXSTACK;

struct Nil {};
inline constexpr Nil nil;

enum class Type {
  Nil = LUA_TNIL,
  Boolean = LUA_TBOOLEAN,
  Pointer = LUA_TLIGHTUSERDATA,
  Number = LUA_TNUMBER,
  String = LUA_TSTRING,
  Table = LUA_TTABLE,
  Function = LUA_TFUNCTION,
  Userdata = LUA_TUSERDATA,
  Coroutine = LUA_TTHREAD,
};

// Any script value. Keys, fields and arguments may be given as handles or as nil, bool, numbers,
// enums, strings, and optionals of these; a Values among arguments stands for all its elements.
class Value {
 public:
  Value(lua_State* thread, int slot, Type type) : thread_(thread), slot_(slot), type_(type) {}
  Value(const Value&) = default;
  Value& operator=(const Value&) = delete;

  State state() const;

  Type type() const { return type_; }
  const char* type_name() const { return lua_typename(thread_, static_cast<int>(type_)); }
  bool is_nil() const { return type_ == Type::Nil; }
  bool is_boolean() const { return type_ == Type::Boolean; }
  bool is_number() const { return type_ == Type::Number; }
  bool is_integer() const { return is_number() && lua_isinteger(thread_, slot_) != 0; }
  bool is_string() const { return type_ == Type::String; }
  bool is_table() const { return type_ == Type::Table; }
  bool is_function() const { return type_ == Type::Function; }
  bool is_userdata() const { return type_ == Type::Userdata; }
  bool is_coroutine() const { return type_ == Type::Coroutine; }

  // As a script's `if` sees it: anything but nil and false.
  explicit operator bool() const {
    return is_boolean() ? lua_toboolean(thread_, slot_) != 0 : !is_nil();
  }
  bool is_true() const { return is_boolean() && static_cast<bool>(*this); }
  bool is_false() const { return is_boolean() && !static_cast<bool>(*this); }

  // Conversion to a handle type, bool, a number type or a string type. Strings and numbers are not
  // taken for each other; a real with a whole value is an integer. as() raises where try_as() is
  // empty, and value_or() answers its fallback for nil only.
  template <typename T>
  std::optional<T> try_as() const;
  template <typename T>
  T as() const;
  template <typename T>
  T value_or(T fallback) const {
    return is_nil() ? fallback : as<T>();
  }

  // The C++ object made by State::make_object<T>, or null when this is anything else.
  template <typename T>
  T* object() const;

  // What `tostring` gives. The text lives in a slot of its own.
  std::string_view text() const;

  // Differs between any two live tables, functions, coroutines and userdata; null for the rest.
  const void* identity() const { return lua_topointer(thread_, slot_); }

  // Indexing, length and calls as a script does them, metamethods included.
  template <typename Key>
  Value operator[](const Key& key) const;
  template <typename Key, typename Field>
  void set(const Key& key, const Field& field) const;
  Integer length() const;
  Elements elements() const;  // like ipairs
  Values unpack(Integer first, Integer last) const;

  template <typename... Args>
  Value operator()(const Args&... args) const;  // the first result
  template <typename... Args>
  Values call_for_all(const Args&... args) const;

  Value metatable() const;  // nil when there is none; __metatable does not hide it

  // A script value that a userdata carries, and keeps alive.
  Value user_value() const;
  void set_user_value(Value value) const;

  // Raw equality.
  bool operator==(const Value& other) const {
    return type_ == other.type_ && lua_rawequal(thread_, slot_, other.slot_) != 0;
  }
  bool operator==(std::string_view other) const;
  template <std::integral T>
  bool operator==(T other) const {
    return try_as<T>() == other;
  }

  // For src/script and src/persist only.
  lua_State* thread() const { return thread_; }
  int slot() const { return slot_; }

 private:
  lua_State* thread_;
  int slot_;
  Type type_;
};

// A value known to be a table, which adds the operations that bypass metamethods.
class Table : public Value {
 public:
  static constexpr Type kType = Type::Table;
  Table(lua_State* thread, int slot) : Value(thread, slot, kType) {}

  template <typename Key>
  Value raw(const Key& key) const;
  template <typename Key, typename Field>
  void raw_set(const Key& key, const Field& field) const;

  // The table under key, which is made when the field is nil.
  template <typename Key>
  Table subtable(const Key& key) const;

  Pairs pairs() const;  // like next
  bool empty() const;
  void clear() const;
  void set_metatable(Value metatable) const;  // a table or nil

  // As a list. Positions count from 1.
  Integer size() const { return static_cast<Integer>(lua_rawlen(thread(), slot())); }
  Integer last_index() const;  // the largest integer key: unlike size(), it looks past gaps
  template <typename Element>
  void append(const Element& element) const {
    raw_set(size() + 1, element);
  }
  void insert(Integer position, Value element) const;
  void remove(Integer position) const;
  Integer find(Table element, Integer from = 1) const;  // its position, or 0
};

class Function : public Value {
 public:
  static constexpr Type kType = Type::Function;
  Function(lua_State* thread, int slot) : Value(thread, slot, kType) {}

  // For a native function: a cheap new function that calls it with `first` ahead of its arguments.
  Function bound_to(Value first) const;
};

// A run of values: the arguments or the results of a call. Positions count from 0, and what lies
// past the end reads as nil.
class Values {
 public:
  Values(lua_State* thread, int first_slot, int size)
      : thread_(thread), first_slot_(first_slot), size_(size) {}

  State state() const;
  int size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Value operator[](int position) const;
  Values from(int position) const {
    return {thread_, first_slot_ + position, position < size_ ? size_ - position : 0};
  }
  Values first(int count) const { return {thread_, first_slot_, count < size_ ? count : size_}; }

  class Iterator {
   public:
    Iterator(const Values& values, int position) : values_(&values), position_(position) {}
    Value operator*() const { return (*values_)[position_]; }
    void operator++() { ++position_; }
    bool operator==(const Iterator&) const = default;

   private:
    const Values* values_;
    int position_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size_}; }

  // For src/script and src/persist only.
  lua_State* thread() const { return thread_; }
  int first_slot() const { return first_slot_; }

 private:
  lua_State* thread_;
  int first_slot_;
  int size_;
};

class Coroutine : public Value {
 public:
  static constexpr Type kType = Type::Coroutine;
  Coroutine(lua_State* thread, int slot) : Value(thread, slot, kType) {}

  struct Resumed {
    bool ok;
    Values values;  // what it yielded or returned; the error when not ok
  };
  template <typename... Args>
  Resumed resume(const Args&... args) const;

  // "running", "suspended", "normal" or "dead".
  std::string_view status() const;

 private:
  Resumed resume_with_pushed(int count) const;
};

}  // namespace gf::script
