#include "script/json.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <utility>
#include <vector>

#include "script/transfer.h"

namespace gf::script {
namespace {

using Json = nlohmann::json;

// The length of the array that the table is, or 0. A table keyed by ids is not an array with
// millions of nulls, so only a few more gaps than elements are allowed.
Integer array_length(Table table) {
  constexpr Integer kSpareGaps = 10;
  Integer count = 0;
  Integer last = 0;
  for (auto [key, value] : table.pairs()) {
    if (!key.is_integer() || key.as<Integer>() < 1) return 0;
    last = std::max(last, key.as<Integer>());
    ++count;
  }
  return last <= 2 * count + kSpareGaps ? last : 0;
}

Json to_json(Value value);

Json table_to_json(Table table) {
  const Nesting nesting(table.state(), "the value to encode as JSON");
  if (const Integer length = array_length(table); length > 0) {
    Json array = Json::array();
    for (Integer i = 1; i <= length; ++i) {
      const Scope scope(table.state());
      array.push_back(to_json(table.raw(i)));
    }
    return array;
  }
  Json object = Json::object();
  for (auto [key, value] : table.pairs()) {
    if (!key.is_string() && !key.is_number()) fail("a {} cannot be a JSON key", key.type_name());
    object[std::string(key.text())] = to_json(value);
  }
  return object;
}

Json to_json(Value value) {
  switch (value.type()) {
    case Type::Nil:
      return nullptr;
    case Type::Boolean:
      return value.as<bool>();
    case Type::Number:
      if (value.is_integer()) return value.as<Integer>();
      if (!std::isfinite(value.as<double>())) fail("{} cannot be encoded as JSON", value.text());
      return value.as<double>();
    case Type::String:
      return value.as<std::string_view>();
    case Type::Table:
      return table_to_json(value.as<Table>());
    default:
      fail("a {} cannot be encoded as JSON", value.type_name());
  }
}

// Ordinary JSON takes up to about eight times its length as script values (measured: 8 for lists
// of small numbers and for small records, 5 for records with names), so most messages up to 15 MiB
// decode. Nothing else bounds it: text made of empty containers takes 27 times its length. Past
// this much, decoding stops.
constexpr std::size_t kMostMemory = std::size_t{128} << 20;

// Makes the script values as the parser reads, with no tree of the whole text in between. As the
// VM's own table constructor does, each container's elements wait on the stack above it, and go
// into it a batch at a time, so that a small container is made at its size at once.
class Builder {
 public:
  explicit Builder(State state) : thread_(state.thread()), memory_at_start_(state.bytes_in_use()) {
    open(/*is_array=*/true, /*nests=*/false);  // holds the text's value
  }

  Value result() {
    flush(open_.back());
    lua_rawgeti(thread_, open_.back().base, 1);
    return detail::claim_value(thread_);
  }

  // The parser's events.
  bool null() { return add(nil); }
  bool boolean(bool value) { return add(value); }
  bool number_integer(Integer value) { return add(value); }
  bool number_unsigned(std::uint64_t value) {
    return std::in_range<Integer>(value) ? add(static_cast<Integer>(value))
                                         : add(static_cast<double>(value));
  }
  bool number_float(double value, const std::string& /*text*/) { return add(value); }
  bool string(std::string& value) { return add(value); }
  bool binary(Json::binary_t& /*value*/) { return false; }  // not in a text
  bool key(std::string& name) {
    detail::push(thread_, name);
    return true;
  }
  bool start_object(std::size_t /*unknown*/) { return open(/*is_array=*/false); }
  bool start_array(std::size_t /*unknown*/) { return open(/*is_array=*/true); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  [[noreturn]] bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                                const nlohmann::detail::exception& error) {
    throw error;
  }

 private:
  struct Open {
    int base;  // its slot, which holds nil until it is made
    bool is_array;
    Integer length = 0;  // in it already
    int waiting = 0;     // elements on the stack above it
  };

  static constexpr int kBatch = 64;

  template <typename T>
  bool add(const T& value) {
    detail::push(thread_, value);
    added();
    return true;
  }

  // An element is on the stack: after its key, in an object.
  void added() {
    Open& parent = open_.back();
    if (++parent.waiting == kBatch) flush(parent);
  }

  bool open(bool is_array, bool nests = true) {
    if (nests) nesting_.emplace_back(State(thread_), "the JSON text");
    detail::reserve(thread_, 2 * kBatch + 2);
    lua_pushnil(thread_);
    open_.push_back({lua_gettop(thread_), is_array});
    return true;
  }

  bool close() {
    flush(open_.back());
    open_.pop_back();
    nesting_.pop_back();  // never the holder's, which is not closed
    added();
    return true;
  }

  void flush(Open& open) {
    const int waiting = std::exchange(open.waiting, 0);
    if (lua_isnil(thread_, open.base)) {
      lua_createtable(thread_, open.is_array ? waiting : 0, open.is_array ? 0 : waiting);
      lua_replace(thread_, open.base);
    }
    if (open.is_array) {
      for (int i = waiting; i > 0; --i) lua_rawseti(thread_, open.base, open.length + i);
      open.length += waiting;
    } else {
      // In the text's order, so that the last of two equal keys wins.
      for (int pair = 0; pair < waiting; ++pair) {
        lua_pushvalue(thread_, open.base + 1 + 2 * pair);
        lua_pushvalue(thread_, open.base + 2 + 2 * pair);
        lua_rawset(thread_, open.base);
      }
      lua_settop(thread_, open.base);
    }
    check_memory();
  }

  void check_memory() const {
    const std::size_t memory = State(thread_).bytes_in_use();
    if (memory > memory_at_start_ && memory - memory_at_start_ > kMostMemory) {
      fail("the JSON text is too large: its values take more than {} MiB", kMostMemory >> 20);
    }
  }

  lua_State* thread_;
  std::size_t memory_at_start_;
  std::vector<Open> open_;
  std::deque<Nesting> nesting_;
};

// The library's messages begin with its own error code in brackets.
std::string_view reason(const Json::exception& error) {
  const std::string_view message = error.what();
  return message.substr(message.find("] ") + 2);
}

}  // namespace

std::string encode_json(Value value) {
  try {
    return to_json(value).dump();
  } catch (const Json::exception& error) {
    fail("cannot encode as JSON: {}", reason(error));
  }
}

Value decode_json(State state, std::string_view text) {
  try {
    Builder builder(state);
    Json::sax_parse(text, &builder);
    return builder.result();
  } catch (const Json::exception& error) {
    fail("bad JSON: {}", reason(error));
  }
}

Table open_json(State state) {
  const Library json(state.table(), "json");
  json.define("encode", encode_json);
  json.define("decode", decode_json);
  return json.table();
}

}  // namespace gf::script
