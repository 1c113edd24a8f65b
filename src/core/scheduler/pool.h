#pragma once

#include "script/script.h"

namespace gf::core {

// The module `co`.
script::Table open_pool(script::State state);

// A coroutine of the pool, or a new one. Its next resume runs `body` with that resume's arguments;
// when the body has ended, `on_exit` (if any) runs and the coroutine goes back to the pool.
script::Coroutine pooled_coroutine(script::Function body, script::Value on_exit,
                                   script::Table pool);

// The metatable of the maps and lists that keep nothing alive: co.weak_meta.
script::Value weak_metatable(script::State state);

}  // namespace gf::core
