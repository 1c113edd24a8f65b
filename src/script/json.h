#pragma once

#include <string>
#include <string_view>

#include "script/script.h"

namespace gf::script {

// A list, gaps and all, is an array; any other table, the empty one too, is an object whose keys
// are strings or numbers. Metamethods are not consulted. Raises for what JSON cannot hold.
std::string encode_json(Value value);

// Integers stay integers, and null is nil. Raises for text that is not JSON.
Value decode_json(State state, std::string_view text);

// The module `json`, with `encode` and `decode`.
Table open_json(State state);

}  // namespace gf::script
