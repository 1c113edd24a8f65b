// The parts of the module `gfutil`.
#pragma once

#include "script/script.h"

namespace gf::core {

void define_number_functions(const script::Library& gf);
void define_random_functions(const script::Library& gf);
void define_visiting_functions(const script::Library& gf);

}  // namespace gf::core
