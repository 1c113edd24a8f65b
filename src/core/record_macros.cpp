/*
 * Replaces macros of the form [db=id.key.key] in a text with values from the game's records.
 * expand_record_macros finds the macros from left to right, and evaluate follows each path one
 * segment at a time through field_of. A macro that cannot be evaluated stays in the text as
 * written, whereas a path that leads to no printable value is replaced by nothing.
 */
#include "core/record_macros.h"

#include "core/framework.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

constexpr std::string_view kOpening = "[db=";

// Takes the next segment off the path; empty at its end.
std::string_view next_segment(std::string_view& path) {
  // Skips any leading dots, so "a..b" reads like "a.b". The minimum covers a path of dots only,
  // where the search finds nothing.
  path.remove_prefix(std::min(path.find_first_not_of('.'), path.size()));
  const std::string_view segment = path.substr(0, path.find('.'));
  path.remove_prefix(segment.size());
  return segment;
}

// A number stands for its record.
Value field_of(Value owner, std::string_view key) {
  const State state = owner.state();
  if (owner.is_number()) {
    // Lets a path run through references: a field holding another record's number is resolved
    // before the next key is read.
    const Value record = framework(state)["QueryName"](owner);
    return record ? record[key] : state.value(script::nil);
  }
  if (!owner.is_table()) return state.value(script::nil);
  const Value named = owner[key];
  // The key is tried as a text first and then as a number, so "2" also reaches the second element
  // of a list.
  return named.is_nil() ? owner[state.to_number(state.value(key))] : named;
}

// Empty when the macro is to stay as it is.
std::optional<std::string> evaluate(State state, std::string_view path) {
  const script::Scope scope(state);
  const Table gf = framework(state);
  const std::string_view first = next_segment(path);
  if (first.empty()) return "";

  const Value id = gf["ToHexUINT"](first);
  script::Variable current(id);
  for (auto key = next_segment(path); !key.empty(); key = next_segment(path)) {
    const script::Scope step(state);
    current.set(field_of(current.get(), key));
  }

  const Value found = current.get();
  // True when no key followed the id, and also when the path led back to it. If T gives no text,
  // the result is empty and the macro stays.
  if (found == id) return gf["T"](id).try_as<std::string>();
  // Whole numbers are written without a fraction; a table, boolean or nil falls through to an
  // empty text.
  if (const auto whole = found.try_as<script::Integer>()) return std::to_string(*whole);
  return std::string(found.is_number() || found.is_string() ? found.text() : "");
}

}  // namespace

std::string expand_record_macros(State state, std::string_view text) {
  std::string expanded;
  while (true) {
    const std::size_t start = text.find(kOpening);
    // With no opening, start is npos and this search fails too, so the one check below covers both
    // a missing opening and a missing bracket.
    const std::size_t end = text.find(']', start);
    if (end == std::string_view::npos) return expanded.append(text);

    const std::string_view macro = text.substr(start, end + 1 - start);
    // For "[db=ab.name]", 12 characters long, this takes 12 - 4 - 1 = 7 characters from position
    // 4: "ab.name".
    const std::string_view body = macro.substr(kOpening.size(), macro.size() - kOpening.size() - 1);
    const auto value = body.empty() ? std::nullopt : evaluate(state, body);
    expanded.append(text.substr(0, start)).append(value ? *value : macro);
    // Moves past the macro, so an inserted value is not searched for macros and the loop always
    // advances.
    text.remove_prefix(end + 1);
  }
}

}  // namespace gf::core
