#include "debugger/frame_codec.h"

#include <msgpack.hpp>

#include <cstdint>
#include <stdexcept>

namespace gf::debugger {
namespace {

constexpr std::size_t kLengthSize = 4;
// Far more than any message of the protocol needs, and few enough for the native stack.
constexpr int kDeepest = 64;

struct Rejected : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Datum to_datum(const msgpack::object& object, int depth) {
  if (depth > kDeepest) throw Rejected("nested too deeply");
  switch (object.type) {
    case msgpack::type::NIL:
      return nullptr;
    case msgpack::type::BOOLEAN:
      return object.via.boolean;
    case msgpack::type::POSITIVE_INTEGER:
      return object.via.u64;
    case msgpack::type::NEGATIVE_INTEGER:
      return object.via.i64;
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
      return object.via.f64;
    case msgpack::type::STR:
      return std::string(object.via.str.ptr, object.via.str.size);
    case msgpack::type::BIN:
      return std::string(object.via.bin.ptr, object.via.bin.size);
    case msgpack::type::ARRAY: {
      Datum list = Datum::array();
      for (const msgpack::object& element :
           std::span(object.via.array.ptr, object.via.array.size)) {
        list.push_back(to_datum(element, depth + 1));
      }
      return list;
    }
    case msgpack::type::MAP: {
      Datum map = Datum::object();
      for (const msgpack::object_kv& entry : std::span(object.via.map.ptr, object.via.map.size)) {
        if (entry.key.type != msgpack::type::STR) throw Rejected("a map key is not a text");
        map[std::string(entry.key.via.str.ptr, entry.key.via.str.size)] =
            to_datum(entry.val, depth + 1);
      }
      return map;
    }
    default:
      throw Rejected("an extension type");
  }
}

void pack(msgpack::packer<msgpack::sbuffer>& packer, const Datum& value) {
  switch (value.type()) {
    case Datum::value_t::null:
    case Datum::value_t::discarded:
      packer.pack_nil();
      break;
    case Datum::value_t::boolean:
      value.get<bool>() ? packer.pack_true() : packer.pack_false();
      break;
    case Datum::value_t::number_integer:
      packer.pack_int64(value.get<std::int64_t>());
      break;
    case Datum::value_t::number_unsigned:
      packer.pack_uint64(value.get<std::uint64_t>());
      break;
    case Datum::value_t::number_float:
      packer.pack_double(value.get<double>());
      break;
    case Datum::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      packer.pack_str(static_cast<std::uint32_t>(text.size()));
      packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
      break;
    }
    case Datum::value_t::binary: {
      const auto& bytes = value.get_binary();
      packer.pack_bin(static_cast<std::uint32_t>(bytes.size()));
      packer.pack_bin_body(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::uint32_t>(bytes.size()));
      break;
    }
    case Datum::value_t::array:
      packer.pack_array(static_cast<std::uint32_t>(value.size()));
      for (const Datum& element : value) pack(packer, element);
      break;
    case Datum::value_t::object:
      packer.pack_map(static_cast<std::uint32_t>(value.size()));
      for (const auto& [key, field] : value.items()) {
        packer.pack_str(static_cast<std::uint32_t>(key.size()));
        packer.pack_str_body(key.data(), static_cast<std::uint32_t>(key.size()));
        pack(packer, field);
      }
      break;
  }
}

std::uint64_t length_at(std::string_view bytes, std::size_t position) {
  std::uint64_t size = 0;
  for (std::size_t i = 0; i < kLengthSize; ++i) {
    size |= std::uint64_t{static_cast<unsigned char>(bytes[position + i])} << (8 * i);
  }
  return size;
}

// Appends the payloads of the complete frames at the front of `bytes`, up to a refused length, and
// gives where the first frame that is not cut off begins.
template <typename Payloads>
std::size_t cut(std::string_view bytes, Payloads& payloads) {
  std::size_t position = 0;
  while (bytes.size() - position > kLengthSize) {
    const std::uint64_t size = length_at(bytes, position);
    if (size > packager::kLongestPayload || bytes.size() - position - kLengthSize < size) break;
    payloads.emplace_back(bytes.substr(position + kLengthSize, size));
    position += kLengthSize + size;
  }
  return position;
}

}  // namespace

namespace packager {

std::string dump(std::string_view payload) {
  const auto size = static_cast<std::uint32_t>(payload.size());
  std::string frame(kLengthSize, '\0');
  for (std::size_t i = 0; i < kLengthSize; ++i) frame[i] = static_cast<char>(size >> (8 * i));
  frame += payload;
  return frame;
}

Parsed parse(std::string_view bytes) {
  Parsed parsed;
  const std::size_t end = cut(bytes, parsed.payloads);
  parsed.rest = bytes.substr(end);
  return parsed;
}

bool is_refused(std::string_view bytes) {
  return bytes.size() >= kLengthSize && length_at(bytes, 0) > kLongestPayload;
}

std::uint64_t refused_length(std::string_view bytes) {
  return length_at(bytes, 0);
}

}  // namespace packager

namespace serializer {

std::string encode(const Datum& value) {
  msgpack::sbuffer buffer;
  msgpack::packer packer(buffer);
  pack(packer, value);
  return {buffer.data(), buffer.size()};
}

std::optional<Datum> decode(std::string_view bytes) {
  try {
    std::size_t offset = 0;
    const msgpack::unpack_limit limits(0xffff, 0xffff, 0xffffff, 0xffffff, 0xff, kDeepest);
    const msgpack::object_handle handle =
        msgpack::unpack(bytes.data(), bytes.size(), offset, nullptr, nullptr, limits);
    return to_datum(handle.get(), 0);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace serializer

std::optional<Command> decode_command(std::string_view payload) {
  std::optional<Datum> value = serializer::decode(payload);
  if (!value || !value->is_array() || value->empty() || !(*value)[0].is_string()) {
    return std::nullopt;
  }
  Command command{(*value)[0].get<std::string>(), nullptr};
  if (value->size() > 1) command.args = std::move((*value)[1]);
  return command;
}

std::vector<Command> decode_frames(std::string& buffer) {
  // The payloads are views of the buffer, and the buffer loses only what they took: the rest of a
  // long frame that comes in many reads is not copied again at each.
  std::vector<std::string_view> payloads;
  const std::size_t end = cut(buffer, payloads);
  std::vector<Command> commands;
  for (const std::string_view payload : payloads) {
    if (auto command = decode_command(payload)) commands.push_back(std::move(*command));
  }
  buffer.erase(0, end);
  return commands;
}

}  // namespace gf::debugger
