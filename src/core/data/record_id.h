#pragma once

#include <cstdint>

namespace gf::core {

// Names a record: the type id of its data table in the high half, a serial in the low half.
struct RecordId {
  // Records made at run time have this added to their type id.
  static constexpr std::int64_t kDynamicOffset = 0x7000;
  static constexpr std::int64_t kLastDynamicSerial = 0xfffd;
  static constexpr std::int64_t kLastSerial = 0xffff;

  std::int64_t bits = 0;

  static RecordId of(std::int64_t type, std::int64_t serial) { return {type << 16 | serial}; }

  std::int64_t type() const { return bits >> 16; }

  // So small a number is no id. Where a table is named too, it counts that table's rows.
  bool is_row_number() const { return bits < 10000; }
};

}  // namespace gf::core
