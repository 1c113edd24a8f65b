// The pieces of the module `engine`, one source file each.
#pragma once

#include "script/script.h"

namespace gf::engine {

// Each of these takes the library it is to fill and returns nothing. define_conversions shows the
// pattern: it calls define on the library once for each script name, paired with a C++ function.
void define_host_functions(const script::Library& engine);
void define_file_functions(const script::Library& engine);
void define_media_functions(const script::Library& engine);
void define_random_functions(const script::Library& engine);
void define_conversions(const script::Library& engine);
void define_project_lookups(const script::Library& engine);
void define_stage_functions(const script::Library& engine);
void define_view_functions(const script::Library& engine);
void define_pointer_functions(const script::Library& engine);

}  // namespace gf::engine
