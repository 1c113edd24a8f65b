// Record instances. An instance reads through to its static row and keeps its own changes apart, so
// that a save holds the changes only:
//
//   { root = the row's id, name = its own id, dbname = the table's name,
//     _dynamic_hp = an own value, delete_key = { title = true } }
#pragma once

#include "script/script.h"

namespace gf::core {

script::Table make_instance(script::Value root, script::Value id, script::Value table_name);

// Gives the table GF.new_meta.
void turn_into_instance(script::Table table);

void define_instances(const script::Library& gf);

}  // namespace gf::core
