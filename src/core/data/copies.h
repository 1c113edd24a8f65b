// Deep copies. They read and write plain fields only, so lazy references are copied unresolved.
// Keys are taken in sorted order: where order shows (which of two keys gets the copy, which copy
// gets which id), every run gives the same result.
#pragma once

#include "script/script.h"

namespace gf::core {

// GF.deepCopyInst.
void copy_sharing_records(script::Table source, script::Table copy,
                          std::optional<script::Table> seen = std::nullopt);

void define_copies(const script::Library& gf);

}  // namespace gf::core
