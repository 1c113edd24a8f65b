#include <charconv>

#include "engine/bindings.h"
#include "platform/digest.h"

namespace gf::engine {
namespace {

using script::Integer;
using script::State;
using script::Value;

// The number that the leading hexadecimal digits give, with or without "0x"; else 0.
std::uint32_t parse_hexadecimal(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  std::uint32_t number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number, 16);
  return number;
}

// A number or a numeral without its fraction; nil for anything that gives no integer.
std::optional<Integer> to_integer(State state, Value value) {
  const Value number = state.to_number(value);
  if (number.is_nil() || number.is_integer()) return number.try_as<Integer>();
  return state.value(std::trunc(number.as<double>())).try_as<Integer>();
}

// Tables are the only containers that the engine hands out: its objects are never empty.
bool not_empty(Value value) {
  return value.is_table() ? !value.as<script::Table>().empty() : value.is_userdata();
}

// The frame of the TCP client: the length as two bytes, high byte first, then the bytes.
std::string pack_frame(std::string_view bytes) {
  constexpr std::size_t kLongest = 0xffff;
  if (bytes.size() > kLongest) {
    script::fail("Pack: {} bytes do not fit in a frame, which holds {}", bytes.size(), kLongest);
  }
  return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size())}.append(
      bytes);
}

}  // namespace

void define_conversions(const script::Library& engine) {
  engine.define("ToHexUINT", parse_hexadecimal);
  engine.define("toint", to_integer);
  engine.define("not_empty", not_empty);
  engine.define("GetMD5", platform::md5);
  engine.define("Pack", pack_frame);
}

}  // namespace gf::engine
