// The platform information: the player's account-wide record, shared by all scenarios.
#pragma once

#include "save/bindings.h"

namespace gf::save {

// Throws in the new layout until InitGlobalInfo has run.
script::Table platform_info(script::State state);

script::Table default_platform_info(script::State state, Layout layout);

// The form that it has in its file and on the server. Decoding runs no code, and throws for bytes
// that are damaged.
script::Value encode_platform_info(script::Table info, Layout layout);
script::Table decode_platform_info(script::Value bytes, Layout layout);

}  // namespace gf::save
