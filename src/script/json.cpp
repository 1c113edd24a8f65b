#include "script/json.h"

#include <nlohmann/json.hpp>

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

Value from_json(State state, const Json& json) {
  if (json.is_null()) return state.value(nil);
  if (json.is_boolean()) return state.value(json.get<bool>());
  if (json.is_string()) return state.value(json.get_ref<const std::string&>());
  if (json.is_number()) {
    const bool too_large =
        json.is_number_unsigned() && !std::in_range<Integer>(json.get<std::uint64_t>());
    if (json.is_number_float() || too_large) return state.value(json.get<double>());
    return state.value(json.get<Integer>());
  }

  const Nesting nesting(state, "the JSON text");
  const auto size = static_cast<int>(json.size());
  const Table table = json.is_array() ? state.table(size) : state.table(0, size);
  Integer index = 0;
  for (auto member = json.begin(); member != json.end(); ++member) {
    const Scope scope(state);
    const Value element = from_json(state, *member);
    json.is_array() ? table.raw_set(++index, element) : table.raw_set(member.key(), element);
  }
  return table;
}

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
    return from_json(state, Json::parse(text));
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
