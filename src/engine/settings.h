#pragma once

#include "script/script.h"

namespace gf::engine {

// What GetOS answers unless the setting `os` names a device.
inline constexpr int kDesktop = 1;

// A field of the project's optional module `settings`; nil when it is not set.
script::Value setting(script::State state, const char* name);

// The setting `game_name`: what the game is installed and restarted as. It is the name of a folder
// in the write path.
std::string game_name(script::State state);

// The setting `title`: what the window is titled while the project runs.
std::string window_title(script::State state);

// The value of the project's optional module `key.name`, or an empty table. It is looked for once.
script::Value optional_module(script::State state, const script::RegistryKey& key);

}  // namespace gf::engine
