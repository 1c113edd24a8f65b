#pragma once

#include "script/script.h"

namespace gf::core {

// GF.ConnectArray and GF.concat_table: a new list of the elements of both.
script::Results join_lists(script::State state, std::optional<script::Table> first,
                           std::optional<script::Table> second);

}  // namespace gf::core
