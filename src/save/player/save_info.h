// Save info records: a summary of each scenario's save, kept in the platform information.
#pragma once

#include "script/script.h"

namespace gf::save {

inline constexpr const char* kSaveInfoKey = "存档信息";

// In the new layout a new record waits in GF.saveInfo until there is a save for it to describe.
// This gives it to the scenario if that has none, and drops it otherwise. Answers whether it gave
// it; the platform information is not written here.
bool settle_pending_save_info(script::Value scenario);

}  // namespace gf::save
