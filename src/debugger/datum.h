// What goes over the link to the front end: a tree of maps, lists, texts, numbers, booleans and
// nil, which the codec turns into MessagePack and back.
#pragma once

#include <nlohmann/json.hpp>

namespace gf::debugger {

using Datum = nlohmann::json;

}  // namespace gf::debugger
