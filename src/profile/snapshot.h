// The objects of a VM at one moment, as a value and as the text file that docs/profiling.md
// describes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gf::profile {

struct SnapshotObject {
  // Stays with the object for life, and is never given to another. An address would not do: a
  // leaked table is likely to lie where one of the first snapshot's has been freed.
  std::int64_t number;
  std::string type;
  std::int64_t references;
  std::string path;  // without tabs and line ends
};

struct Snapshot {
  std::string run;  // the numbers of two snapshots agree only when this does
  std::vector<SnapshotObject> objects;
};

std::string to_text(const Snapshot& snapshot);
std::optional<Snapshot> parse_snapshot(std::string_view text);

// The objects of `after` that `before` does not hold. Between runs they are matched by path.
Snapshot added_objects(const Snapshot& before, Snapshot after);

}  // namespace gf::profile
