// The platform information: the player's account-wide record, shared by all scenarios.
#pragma once

#include <initializer_list>

#include "save/bindings.h"

namespace gf::save {

// Throws in the new layout until InitGlobalInfo has run.
script::Table platform_info(script::State state);

script::Table default_platform_info(script::State state, Layout layout);

// The form that it has in its file and on the server. Decoding runs no code, and throws for bytes
// that are damaged.
script::Value encode_platform_info(script::Table info, Layout layout);
script::Table decode_platform_info(script::Value bytes, Layout layout);

// A value that the file cannot hold would make every later write of it fail, so it is refused
// before anything is stored, with the keys that lead to it: `path` is from the outermost key. Only
// the value is encoded, not all the platform information.
void require_storable(Layout layout, std::initializer_list<script::Value> path,
                      script::Value value);

}  // namespace gf::save
