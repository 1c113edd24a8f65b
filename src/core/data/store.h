#pragma once

#include "script/script.h"

namespace gf::core {

// The module `gfdata`: data tables, records, copies and new records.
script::Table open_data_store(script::State state);

}  // namespace gf::core
