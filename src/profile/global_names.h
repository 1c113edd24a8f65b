#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "script/state.h"

namespace gf::profile {

// For each wanted function that the global table reaches through tables under text keys, the first
// path that leads to it, such as "string.format". Functions are known by their identity. No
// metamethod is run.
std::unordered_map<const void*, std::string> global_names(
    script::State state, const std::function<bool(const void*)>& is_wanted);

}  // namespace gf::profile
