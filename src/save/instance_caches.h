// Putting loaded records into the data store, for both layouts.
#pragma once

#include "script/script.h"

namespace gf::save {

// Whether a value is the name of a data table's module. Names in a save may come from a server, so
// no other module is loaded on their word.
bool names_data_table(script::Value name);

// Throws unless this is {newinst_cache, extinst}, two maps from table name to table, and the data
// tables load that the game still has. It changes nothing.
void check_instance_caches(script::Value pair);

// Replaces all the game's changeable records with a pair that has been checked.
void install_instance_caches(script::Value pair);

// Replaces the instances of one table.
void install_instance_map(script::Value table_name, script::Table instances);

}  // namespace gf::save
