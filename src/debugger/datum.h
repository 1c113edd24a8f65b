// What goes over the link to the front end: a tree of maps, lists, texts, numbers, booleans and
// nil, which the codec turns into MessagePack and back.
#pragma once

#include <nlohmann/json.hpp>

namespace gf::debugger {

using Datum = nlohmann::json;

// The entry of a map under `key`; null when there is none, or `map` is no map.
inline const Datum& field(const Datum& map, const char* key) {
  static const Datum kNone;
  if (!map.is_object()) return kNone;
  const auto found = map.find(key);
  return found != map.end() ? *found : kNone;
}

}  // namespace gf::debugger
