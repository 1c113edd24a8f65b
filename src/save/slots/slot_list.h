// A save index has up to ten slot files, INDEX_0 to INDEX_9, and a list file, INDEX, that names
// them newest first: { { name = "1_3", verified = true }, ..., main_save = "1_3" }.
//
// Every file is replaced atomically, and the steps are ordered so that the list is true at each:
// the file that an entry names is either that entry's save or missing.
#pragma once

#include <string>

#include "script/script.h"

namespace gf::save {

// Throws unless the list, or something that is to go into it, can be written.
std::string slot_list_image(script::Table list);

bool has_file(script::Value entry);

// Takes entries of saves that never finished out of the list, so that no run of failures can push
// out the last one that did.
void drop_unfinished_entries(script::Table list);

}  // namespace gf::save
