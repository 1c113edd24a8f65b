// Event records, cases and listener records are all lists: a name, then arguments or patterns.
#pragma once

#include <string_view>
#include <utility>

#include "script/script.h"

namespace gf::core {

// "open@door" is the event "open" with the suffix "door".
inline std::pair<std::string_view, std::string_view> split_event_name(std::string_view text) {
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos) return {text, ""};
  return {text.substr(0, at), text.substr(at + 1)};
}

// A list's elements from `first` on, nil gaps included.
inline script::Values elements_from(script::Table list, script::Integer first) {
  return list.unpack(first, list.last_index());
}

// Conditions, listeners and the network hooks always get this many values of an event.
inline script::Values padded_elements_from(script::Table event, script::Integer first) {
  constexpr script::Integer kCount = 99;
  return event.unpack(first, first + kCount - 1);
}

// Takes the first function out of the list of `values`, leaving a gap, and answers it; else nil.
inline script::Value take_first_function(script::Table list, script::Values values) {
  for (int i = 0; i < values.size(); ++i) {
    if (!values[i].is_function()) continue;
    list.raw_set(i + 1, script::nil);
    return values[i];
  }
  return list.state().value(script::nil);
}

}  // namespace gf::core
