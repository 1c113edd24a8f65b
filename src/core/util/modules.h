/*
 * Declares the functions that open four script modules, each returning its module's table for a
 * script state.
 */
#pragma once

#include "script/script.h"

namespace gf::core {

script::Table open_utilities(script::State state);      // gfutil
script::Table open_arrays(script::State state);         // gfarray
script::Table open_server_time(script::State state);    // gftime
script::Table open_listener_pool(script::State state);  // msg_pool

}  // namespace gf::core
