// Save and Load whole, with compression and the disk, against the same records as JSON in a file
// that is written, synced and renamed, and read back.
#include "harness/targets.h"

namespace gf::bench {
namespace {

constexpr script::Integer kRecords = 50'000;

Measurement timed(const char* name, script::Integer records = kRecords) {
  return script_measurement("save/saves.lua", name, records);
}

const Ratio kTargets[] = {
    {"save: Save of 50,000 records, new layout / writing them as JSON", timed("save_store"),
     timed("write_json"), 1},
    {"save: Load of 50,000 records, new layout / reading them as JSON", timed("load_store"),
     timed("read_json"), 1},
    {"save: Save of 50,000 records and 1,000 programs / writing the records as JSON",
     timed("save_slot"), timed("write_json"), 1},
    {"save: Load of 50,000 records and 1,000 programs / reading the records as JSON",
     timed("load_slot"), timed("read_json"), 1},
    {"save: Save of 50,000 records and 1,000 programs / a tenth of them", timed("save_slot"),
     timed("save_slot", kRecords / 10), 12},
    {"save: Load of 50,000 records and 1,000 programs / a tenth of them", timed("load_slot"),
     timed("load_slot", kRecords / 10), 12},
};

}  // namespace
}  // namespace gf::bench
