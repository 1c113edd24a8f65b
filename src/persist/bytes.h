// The primitives of the image format.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "script/error.h"

namespace gf::persist {

static_assert(std::endian::native == std::endian::little, "images hold little-endian numbers");

[[noreturn]] inline void damaged(std::string_view how) {
  script::fail("the image is damaged: {}", how);
}

class ByteWriter {
 public:
  template <typename T>
  void fixed(T value) {
    if constexpr (sizeof(T) == 1) {
      bytes_.push_back(static_cast<char>(value));
    } else {
      bytes_.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
  }

  // Seven bits to a byte, the lowest first; the top bit says that more follow.
  void natural(std::uint64_t value) {
    for (; value >= 0x80; value >>= 7) bytes_.push_back(static_cast<char>(value | 0x80));
    bytes_.push_back(static_cast<char>(value));
  }

  // With the sign in the lowest bit, so that small negative numbers are short too.
  void integer(std::int64_t value) {
    natural((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
  }

  void raw(std::string_view bytes) { bytes_.append(bytes); }
  void text(std::string_view bytes) {
    natural(bytes.size());
    raw(bytes);
  }

  void reserve(std::size_t size) { bytes_.reserve(size); }
  std::string_view view() const { return bytes_; }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Never reads past the end: it throws instead.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : rest_(bytes) {}

  template <typename T>
  T fixed() {
    T value;
    std::memcpy(&value, raw(sizeof(T)).data(), sizeof(T));
    return value;
  }

  std::uint64_t natural() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const auto byte = fixed<std::uint8_t>();
      value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if (byte < 0x80) return value;
    }
    damaged("a number is too long");
  }

  std::int64_t integer() {
    const std::uint64_t folded = natural();
    return static_cast<std::int64_t>((folded >> 1) ^ (0 - (folded & 1)));
  }

  // A number below `limit`.
  std::uint32_t index(std::size_t limit) {
    const std::uint64_t value = natural();
    if (value >= limit || value > INT32_MAX) damaged("a number is out of range");
    return static_cast<std::uint32_t>(value);
  }

  // How many things follow. Each takes a byte at least, so a few bytes cannot claim much memory.
  std::uint32_t count() { return index(rest_.size()); }

  std::string_view raw(std::uint64_t size) {
    if (size > rest_.size()) damaged("it ends too early");
    const std::string_view bytes(rest_.data(), size);
    rest_.remove_prefix(size);
    return bytes;
  }
  std::string_view text() { return raw(natural()); }

  bool at_end() const { return rest_.empty(); }
  std::size_t left() const { return rest_.size(); }

 private:
  std::string_view rest_;
};

}  // namespace gf::persist
