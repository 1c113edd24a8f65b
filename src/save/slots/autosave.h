#pragma once

#include "script/script.h"

namespace gf::save {

// The table that GF.PrepareSave was given for the next save's entry, once; nil when there is none.
script::Value take_extra_entry_data(script::State state);

}  // namespace gf::save
