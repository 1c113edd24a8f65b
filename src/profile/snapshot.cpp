/*
 * Writes a snapshot as tab-separated text, reads it back, and subtracts one snapshot from another.
 * The text is a heading that ends with the run, a line of column names, and one line for each
 * object. Reading is all or nothing: a single row that does not parse makes the whole result
 * empty.
 */
#include "profile/snapshot.h"

#include <fmt/core.h>

#include <charconv>
#include <unordered_map>

namespace gf::profile {
namespace {

constexpr std::string_view kRunHeading = "memory snapshot of run ";
constexpr std::string_view kColumns = "object\ttype\treferences\tpath";

// Takes what stands before the next `end` off the text, and `end` too.
std::optional<std::string_view> take_until(std::string_view& text, char end) {
  // Without `end`, the text stays untouched and nothing is returned. That is how a last row cut
  // off before its line end gets refused: parse_snapshot then parses an empty row, which fails.
  const std::size_t size = text.find(end);
  if (size == std::string_view::npos) return std::nullopt;
  const std::string_view taken = text.substr(0, size);
  text.remove_prefix(size + 1);
  return taken;
}

std::optional<std::int64_t> take_number(std::string_view& row) {
  const std::string_view digits = take_until(row, '\t').value_or("");
  std::int64_t number = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The number must fill the field. For "12x", from_chars succeeds but stops at the x, so only the
  // comparison of ends refuses it. An empty field or a number too large for 64 bits sets
  // `failure`.
  if (failure != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

std::optional<SnapshotObject> parse_row(std::string_view row) {
  // Each call shortens `row`, so these must stay in column order; what is left after the third is
  // the path.
  const auto number = take_number(row);
  const auto type = take_until(row, '\t');
  const auto references = take_number(row);
  if (!number || !type || !references) return std::nullopt;
  return SnapshotObject{*number, std::string(*type), *references, std::string(row)};
}

}  // namespace

std::string to_text(const Snapshot& snapshot) {
  std::string text = fmt::format("{}{}\n{}\n", kRunHeading, snapshot.run, kColumns);
  for (const SnapshotObject& object : snapshot.objects) {
    fmt::format_to(std::back_inserter(text), "{}\t{}\t{}\t{}\n", object.number, object.type,
                   object.references, object.path);
  }
  return text;
}

std::optional<Snapshot> parse_snapshot(std::string_view text) {
  const std::string_view heading = take_until(text, '\n').value_or("");
  if (!heading.starts_with(kRunHeading) || take_until(text, '\n') != kColumns) return std::nullopt;

  Snapshot snapshot{std::string(heading.substr(kRunHeading.size())), {}};
  while (!text.empty()) {
    std::optional<SnapshotObject> object = parse_row(take_until(text, '\n').value_or(""));
    if (!object) return std::nullopt;
    snapshot.objects.push_back(*std::move(object));
  }
  return snapshot;
}

Snapshot added_objects(const Snapshot& before, Snapshot after) {
  const auto key_of = [same_run = before.run == after.run](const SnapshotObject& object) {
    // The tab keeps type and path apart, so that "ab" with "c" and "a" with "bc" give different
    // keys.
    return same_run ? std::to_string(object.number) : object.type + '\t' + object.path;
  };
  std::unordered_map<std::string, int> unmatched;  // several objects may have one path
  for (const SnapshotObject& object : before.objects) ++unmatched[key_of(object)];
  // Each match uses up one count. With two objects under a key before and three after, the count
  // goes 2, 1, 0: two are erased and the third stays. A key unknown to `before` starts at 0, so
  // its objects stay.
  std::erase_if(after.objects,
                [&](const SnapshotObject& object) { return unmatched[key_of(object)]-- > 0; });
  return after;
}

}  // namespace gf::profile
