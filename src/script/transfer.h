// How C++ values get on to the VM's stack and off it: the inline half of value.h and state.h.
#pragma once

#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "script/error.h"
#include "script/state.h"
#include "script/value.h"

namespace gf::script {
namespace detail {

// The stack never has fewer than kHeadroom free slots, so a few pushes need no check. A native
// function starts with LUA_MINSTACK, and every kReserveEvery-th slot that is taken reserves more.
inline constexpr int kReserveEvery = 8;
// With the stock LUA_MINSTACK of 20 this is 12, since up to 8 slots may be taken between two
// reservations.
inline constexpr int kHeadroom = LUA_MINSTACK - kReserveEvery;

void reserve(lua_State* thread, Integer slots = 0);

// Takes the slot on top of the stack for a handle.
inline int claim(lua_State* thread) {
  // The index counts from the bottom of the frame, so later pushes leave it valid. The value must
  // be on top already.
  const int slot = lua_gettop(thread);
  if (slot % kReserveEvery == 0) [[unlikely]]
    reserve(thread);
  return slot;
}

// The handle keeps this type and conversions trust it, so it must be that of the value on top.
// Calls such as lua_rawget return it, which saves a lua_type.
inline Value claim_value(lua_State* thread, int type) {
  return {thread, claim(thread), static_cast<Type>(type)};
}

inline Value claim_value(lua_State* thread) {
  return claim_value(thread, lua_type(thread, -1));
}

// Takes every slot above `base`.
inline Values claim_above(lua_State* thread, int base) {
  // Reserves without claim's test, because several slots taken at once can jump past a multiple of
  // 8, say from 7 to 9.
  reserve(thread);
  return {thread, base + 1, lua_gettop(thread) - base};
}

template <typename T>
inline constexpr bool is_optional = false;
template <typename T>
inline constexpr bool is_optional<std::optional<T>> = true;

template <typename T>
concept CString = std::is_convertible_v<const T&, const char*>;
// Without bool, which std::integral admits: as a key, true must stay a boolean and not become
// index 1.
template <typename T>
concept Whole = std::integral<T> && !std::same_as<T, bool>;

// Pushes exactly one value, whatever T is; callers count on that when they pop or claim. The order
// of the branches matters, since some types fit several.
template <typename T>
inline void push(lua_State* thread, const T& value) {
  if constexpr (std::derived_from<T, Value>) {
    // A slot number means something only on its own thread, so the copy is made there and then
    // moved. Both threads must belong to one VM.
    lua_pushvalue(value.thread(), value.slot());
    if (value.thread() != thread) lua_xmove(value.thread(), thread, 1);
  } else if constexpr (std::same_as<T, Nil>) {
    lua_pushnil(thread);
  } else if constexpr (std::same_as<T, bool>) {
    // Tested ahead of the integers, where true would become the number 1.
    lua_pushboolean(thread, value);
  } else if constexpr (std::integral<T> || std::is_enum_v<T>) {
    lua_pushinteger(thread, static_cast<lua_Integer>(value));
  } else if constexpr (std::floating_point<T>) {
    lua_pushnumber(thread, value);
  } else if constexpr (CString<T>) {
    lua_pushstring(thread, value);  // unlike lua_pushlstring, it caches by address
  } else if constexpr (is_optional<T>) {
    value ? push(thread, *value) : lua_pushnil(thread);
  } else {
    // The length goes along, so zero bytes inside the text survive; the C string branch above
    // stops at the first one.
    const std::string_view text = value;
    lua_pushlstring(thread, text.data(), text.size());
  }
}

template <typename T>
int push_counted(lua_State* thread, const T& value) {
  if constexpr (std::same_as<T, Values>) {
    // Values spreads into as many arguments as it holds, possibly none, so the fixed headroom may
    // not be enough. Its slots are read on `thread` itself, where they must lie.
    reserve(thread, value.size());
    for (int i = 0; i < value.size(); ++i) lua_pushvalue(thread, value.first_slot() + i);
    return value.size();
  } else {
    push(thread, value);
    return 1;
  }
}

// Answers how many values it pushed.
template <typename... Args>
int push_all([[maybe_unused]] lua_State* thread, const Args&... args) {
  // With a headroom of 12, up to six arguments go unchecked and seven or more reserve first. The
  // fold below runs from left to right, so the values land in argument order.
  if constexpr (sizeof...(Args) > kHeadroom / 2) reserve(thread, sizeof...(Args));
  int count = 0;
  ((count += push_counted(thread, args)), ...);
  return count;
}

template <typename T>
constexpr const char* expected_name() {
  if constexpr (std::same_as<T, Table>) return "table";
  if constexpr (std::same_as<T, Function>) return "function";
  if constexpr (std::same_as<T, Coroutine>) return "coroutine";
  if constexpr (std::integral<T>) return "integer";
  if constexpr (std::floating_point<T>) return "number";
  // Stands for the text types. Value and bool need no name, because try_as always succeeds for
  // them.
  return "string";
}

// "table expected, got nil"
std::string mismatch(const char* expected, Value found);
[[noreturn]] void fail_mismatch(const char* expected, Value found);

// The head of every userdata that owns a C++ object; the object follows it.
struct ObjectHeader {
  const RegistryKey* type;  // null before the object is made and after it is destroyed
  void (*destroy)(void* object);
  // Just past the two pointers of the header, which keeps the object aligned for a pointer, the
  // most that make_object allows.
  void* object() { return this + 1; }
};

// Each T has its own variable, whose address serves both as the type tag in an ObjectHeader and as
// the registry key of the VM's one T. The text is the same for all.
template <typename T>
inline constexpr RegistryKey type_key{"C++ object"};

ObjectHeader& push_object(Table metatable, std::size_t size);

}  // namespace detail

inline State Value::state() const {
  return State(thread_);
}

template <typename T>
inline std::optional<T> Value::try_as() const {
  if constexpr (std::same_as<T, Value>) {
    return *this;
  } else if constexpr (std::derived_from<T, Value>) {
    // The type must match exactly: nil gives an empty optional here, not an empty table.
    if (type_ != T::kType) return std::nullopt;
    return T(thread_, slot_);
  } else if constexpr (std::same_as<T, bool>) {
    return static_cast<bool>(*this);
  } else if constexpr (std::integral<T>) {
    if (!is_number()) return std::nullopt;
    int whole = 0;
    const lua_Integer number = lua_tointegerx(thread_, slot_, &whole);
    // A float counts when it is whole, and the result must fit T: 3.0 gives 3, while 3.5, or 300
    // for an 8-bit type, gives nothing.
    if (whole == 0 || !std::in_range<T>(number)) return std::nullopt;
    return static_cast<T>(number);
  } else if constexpr (std::floating_point<T>) {
    if (!is_number()) return std::nullopt;
    return static_cast<T>(lua_tonumber(thread_, slot_));
  } else {
    // lua_tolstring would turn a number into a string inside its slot, so only strings may get
    // that far. A string_view made below points into the VM's own string and holds only while that
    // string is alive; a std::string is a copy.
    if (!is_string()) return std::nullopt;
    std::size_t size = 0;
    const char* data = lua_tolstring(thread_, slot_, &size);
    return T(data, size);
  }
}

template <typename T>
inline T Value::as() const {
  std::optional<T> converted = try_as<T>();
  if (!converted) [[unlikely]]
    detail::fail_mismatch(detail::expected_name<T>(), *this);
  return *std::move(converted);
}

template <typename T>
T* Value::object() const {
  // A userdata smaller than the header, such as the zero-byte one of make_plain_userdata, has no
  // type field to read.
  if (!is_userdata() || lua_rawlen(thread_, slot_) < sizeof(detail::ObjectHeader)) return nullptr;
  auto* header = static_cast<detail::ObjectHeader*>(lua_touserdata(thread_, slot_));
  // Matches the exact T that make_object was given, not a base class of it, and gives null while
  // the header's type is null.
  return header->type == &detail::type_key<T> ? static_cast<T*>(header->object()) : nullptr;
}

inline bool Value::operator==(std::string_view other) const {
  // A value that is no string gives an empty optional, which equals no text, not even "".
  return try_as<std::string_view>() == other;
}

// Reads as a script would, so __index may run; Table::raw skips it.
template <typename Key>
inline Value Value::operator[](const Key& key) const {
  if constexpr (detail::CString<Key>) {
    return detail::claim_value(thread_, lua_getfield(thread_, slot_, key));
  } else if constexpr (detail::Whole<Key>) {
    return detail::claim_value(thread_, lua_geti(thread_, slot_, static_cast<lua_Integer>(key)));
  } else {
    // lua_gettable replaces the key with the result, so this path also takes just one slot.
    detail::push(thread_, key);
    return detail::claim_value(thread_, lua_gettable(thread_, slot_));
  }
}

template <typename Key, typename Field>
void Value::set(const Key& key, const Field& field) const {
  if constexpr (detail::CString<Key>) {
    detail::push(thread_, field);
    lua_setfield(thread_, slot_, key);
  } else {
    // The key goes below the field, as lua_settable expects, and both are popped, so set() keeps
    // no slot.
    detail::push(thread_, key);
    detail::push(thread_, field);
    lua_settable(thread_, slot_);
  }
}

template <typename... Args>
Value Value::operator()(const Args&... args) const {
  lua_pushvalue(thread_, slot_);
  // Exactly one result is kept: nil if the function returns none, the first if it returns more.
  lua_call(thread_, detail::push_all(thread_, args...), 1);
  return detail::claim_value(thread_);
}

template <typename... Args>
Values Value::call_for_all(const Args&... args) const {
  // Taken before the function is pushed, because the call removes function and arguments and the
  // results start at base + 1. With base 5 and three results they are slots 6 to 8.
  const int base = lua_gettop(thread_);
  lua_pushvalue(thread_, slot_);
  lua_call(thread_, detail::push_all(thread_, args...), LUA_MULTRET);
  return detail::claim_above(thread_, base);
}

template <typename Key>
inline Value Table::raw(const Key& key) const {
  if constexpr (detail::Whole<Key>) {
    const auto index = static_cast<lua_Integer>(key);
    return detail::claim_value(thread(), lua_rawgeti(thread(), slot(), index));
  } else {
    detail::push(thread(), key);
    return detail::claim_value(thread(), lua_rawget(thread(), slot()));
  }
}

template <typename Key, typename Field>
void Table::raw_set(const Key& key, const Field& field) const {
  if constexpr (detail::Whole<Key>) {
    detail::push(thread(), field);
    lua_rawseti(thread(), slot(), static_cast<lua_Integer>(key));
  } else {
    detail::push(thread(), key);
    detail::push(thread(), field);
    lua_rawset(thread(), slot());
  }
}

template <typename Key>
Table Table::subtable(const Key& key) const {
  // Read raw, so that a table which __index would supply from elsewhere is not taken for this
  // one's own.
  const Value field = raw(key);
  // Only nil is replaced. Any other value that is no table, even false, raises instead of being
  // overwritten.
  if (!field.is_nil()) return field.as<Table>();
  const Table made = state().table();
  raw_set(key, made);
  return made;
}

inline State Values::state() const {
  return State(thread_);
}

inline Value Values::operator[](int position) const {
  // Past the end it answers nil, as a missing argument would be, and takes a new slot for it; a
  // position within range reuses the slot it has.
  if (position >= size_) return state().value(nil);
  const int slot = first_slot_ + position;
  return {thread_, slot, static_cast<Type>(lua_type(thread_, slot))};
}

template <typename... Args>
Coroutine::Resumed Coroutine::resume(const Args&... args) const {
  return resume_with_pushed(detail::push_all(thread(), args...));
}

template <typename T>
Value State::value(const T& value) const {
  detail::push(thread_, value);
  return detail::claim_value(thread_);
}

template <typename... Args>
Values State::values(const Args&... args) const {
  const int base = lua_gettop(thread_);
  detail::push_all(thread_, args...);
  return detail::claim_above(thread_, base);
}

inline Table State::table(int elements, int fields) const {
  lua_createtable(thread_, elements, fields);
  return {thread_, detail::claim(thread_)};
}

template <typename... Args>
Table State::list(const Args&... elements) const {
  const int count = detail::push_all(thread_, elements...);
  lua_createtable(thread_, count, 0);
  // Puts the table below its elements, which are then popped from the last to the first. For a and
  // b the stack becomes table, a, b: i = 2 stores b with the table at -3, then i = 1 stores a with
  // it at -2, leaving the table on top.
  lua_insert(thread_, -count - 1);
  for (int i = count; i > 0; --i) lua_rawseti(thread_, -i - 1, i);
  return {thread_, detail::claim(thread_)};
}

template <typename T, typename... Args>
Value State::make_object(Table metatable, Args&&... args) const {
  static_assert(alignof(T) <= alignof(void*), "the VM aligns a userdata for pointers and doubles");
  detail::ObjectHeader& header = detail::push_object(metatable, sizeof(T));
  // Claimed before the constructor runs, so that the userdata stays on the stack, where the
  // collector sees it.
  const Value userdata = detail::claim_value(thread_, LUA_TUSERDATA);
  new (header.object()) T(std::forward<Args>(args)...);
  // Filled in only once the constructor has finished; if it throws, the userdata is never taken
  // for a T.
  header = {&detail::type_key<T>, [](void* object) { static_cast<T*>(object)->~T(); }};
  return userdata;
}

inline Table State::globals() const {
  lua_pushglobaltable(thread_);
  return {thread_, detail::claim(thread_)};
}

inline Value State::stored(const RegistryKey& key) const {
  return detail::claim_value(thread_, lua_rawgetp(thread_, LUA_REGISTRYINDEX, &key));
}

template <typename T>
void State::store(const RegistryKey& key, const T& value) const {
  detail::push(thread_, value);
  lua_rawsetp(thread_, LUA_REGISTRYINDEX, &key);
}

template <typename T>
T& State::instance() const {
  const Value holder = stored(detail::type_key<T>);
  T* found = holder.object<T>();
  // Popped at once, so repeated calls use up no slots. The object stays alive through the
  // registry, but holder's slot must not be read from here on.
  lua_pop(thread_, 1);
  if (found != nullptr) [[likely]]
    return *found;
  if constexpr (std::default_initializable<T>) {
    // Nil means that none was ever made. A holder without a live T was closed, and falls through
    // to the failure rather than being made anew.
    if (holder.is_nil()) return emplace_instance<T>();
  }
  fail("a native module is used before it is loaded or after it was closed");
}

template <typename T, typename... Args>
T& State::emplace_instance(Args&&... args) const {
  const Scope scope(*this);
  if (stored(detail::type_key<T>)) fail("a native module cannot be loaded a second time");
  const Value holder = make_object<T>(table(), std::forward<Args>(args)...);
  // Stored only after construction, so a constructor that throws leaves the key free for another
  // try. From here the registry keeps the object alive, and the returned reference outlasts the
  // scope.
  store(detail::type_key<T>, holder);
  return *holder.object<T>();
}

// Copies the value into a slot of its own, so set() does not change what `initial` refers to.
inline Variable::Variable(Value initial)
    : thread_(initial.thread()), slot_(initial.state().value(initial).slot()) {}

template <typename T>
void Variable::set(const T& value) {
  detail::push(thread_, value);
  // Pops the value into the variable's slot, so a loop can call this without the stack growing.
  lua_replace(thread_, slot_);
}

inline Value Variable::get() const {
  // Answers a copy, because a handle keeps the type it was claimed with and one on the variable's
  // own slot would go stale at the next set().
  lua_pushvalue(thread_, slot_);
  return detail::claim_value(thread_);
}

}  // namespace gf::script
