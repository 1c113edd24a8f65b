// The parts of the module `gflog` that have nothing to do with log files.
#pragma once

#include "script/script.h"

namespace gf::core {

void define_text_helpers(const script::Library& gf);
void define_id_stubs(const script::Library& gf);

}  // namespace gf::core
