#pragma once

#include <string>
#include <vector>

#include "script/script.h"

namespace gf::core {

script::Table list_of(script::State state, const std::vector<std::string_view>& texts);

// A new list of the table's own keys, in the table's order.
script::Table keys_of(script::Table table);

// The same, in ascending order of their text forms.
script::Table keys_by_text(script::Table table);

}  // namespace gf::core
