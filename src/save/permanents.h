// The objects of the running program that files name instead of holding. Each function answers a
// new table from key to object. The keys are in players' saves and can never change.
#pragma once

#include "script/script.h"

namespace gf::save {

script::Table platform_permanents(script::State state);

// The metatables of records and of tables with lazy references.
script::Table behaviour_permanents(script::State state);

// All of those, the coroutine pool, every operation and every function of GF.
script::Table slot_permanents(script::State state);

// The other way round, for writing.
script::Table keys_by_object(script::Table permanents);

}  // namespace gf::save
