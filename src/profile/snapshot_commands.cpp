/*
 * Registers three script operations: two write the VM's objects to labelled files, and the third
 * collects garbage and prints the memory use around it. The first two form a pair that is linked
 * only by the file on disk. So the second can also compare with a file left by an earlier run, in
 * which case added_objects matches by type and path instead of by number. The result goes to a
 * separate file.
 */
#include "profile/snapshot_commands.h"

#include "core/framework.h"
#include "engine/settings.h"
#include "platform/files.h"
#include "profile/heap_walk.h"
#include "profile/output.h"

namespace gf::profile {
namespace {

namespace fs = std::filesystem;
using script::State;

constexpr std::string_view kBefore = "1-Before";
constexpr std::string_view kAfter = "2-After";
constexpr std::string_view kCompared = "Compared";

fs::path snapshot_folder(State state) {
  return work_path(
      state, engine::setting(state, "snapshot_folder").value_or<std::string_view>("profile/"));
}

// The name depends on the label alone, so a new snapshot replaces the last one with that label.
fs::path snapshot_file(State state, std::string_view label) {
  return snapshot_folder(state) / fmt::format("snapshot-[{}].txt", label);
}

// None is ever replaced, also not by another of the same second.
fs::path new_comparison_file(State state) {
  const fs::path folder = snapshot_folder(state);
  const std::string stem = fmt::format("snapshot-[{}]-{}", kCompared, time_stamp(state));
  fs::path file = folder / (stem + ".txt");
  // The first file of a second has no number; later ones get -2, -3 and so on.
  for (int copy = 2; fs::exists(file); ++copy) file = folder / fmt::format("{}-{}.txt", stem, copy);
  return file;
}

void write_snapshot(State state, std::string_view label) {
  const fs::path file = snapshot_file(state, label);
  state.collect_garbage();
  platform::replace_file(file, to_text(take_snapshot(state)));
}

Snapshot read_snapshot(State state, std::string_view label) {
  const fs::path file = snapshot_file(state, label);
  const std::optional<std::string> text = platform::read_file(file);
  if (!text) script::fail("cannot compare: there is no snapshot {}", file.string());
  std::optional<Snapshot> snapshot = parse_snapshot(*text);
  if (!snapshot) script::fail("cannot compare: {} is damaged or no snapshot", file.string());
  return *std::move(snapshot);
}

void end_snapshot(State state) {
  // This comes before the first snapshot is looked for. If that one is missing or damaged, the
  // command fails with the second file already replaced and no comparison written.
  write_snapshot(state, kAfter);
  const Snapshot added = added_objects(read_snapshot(state, kBefore), read_snapshot(state, kAfter));
  // The difference is itself a Snapshot, with the run of the later one, so parse_snapshot can read
  // this file too.
  platform::replace_file(new_comparison_file(state), to_text(added));
  state.print("Dump memory snapshot information finished! ");
}

void show_collection(State state) {
  // A lambda and not a value, since the figure must be taken afresh after the collection. The cast
  // keeps the fraction: 1572864 bytes give 1.5.
  const auto megabytes = [&] { return static_cast<double>(state.bytes_in_use()) / (1024 * 1024); };
  state.print("old mb:", megabytes());
  state.collect_garbage();
  state.print("now mb:", megabytes());
}

}  // namespace

void open_snapshot_commands(State state) {
  const script::Library api(core::framework(state).subtable("api"), "GF.api");
  api.define("BeginSnaoshot", [](State in) { write_snapshot(in, kBefore); });
  api.define("EndSnaoshot", end_snapshot);
  api.define("collectgarbage", show_collection);
}

}  // namespace gf::profile
