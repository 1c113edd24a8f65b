#pragma once

#include "script/script.h"

namespace gf::core {

// The functions of GF that find tables, rows and records, and that register and forget instances.
void define_lookups(const script::Library& gf);

}  // namespace gf::core
