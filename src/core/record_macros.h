#pragma once

#include <string>
#include <string_view>

#include "script/script.h"

namespace gf::core {

// DB_EVAL: replaces each "[db=<hexadecimal id>.<field>.<field>...]" by the value that it names.
std::string expand_record_macros(script::State state, std::string_view text);

}  // namespace gf::core
