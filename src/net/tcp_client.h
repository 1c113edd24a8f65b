#pragma once

#include "script/script.h"

namespace gf::net {

// The module `network`: requests and responses over plain TCP. No module of the framework loads it.
script::Table open_tcp_client(script::State state);

}  // namespace gf::net
