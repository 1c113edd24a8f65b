// Records made at run time, and their ids.
#pragma once

#include "core/data/data_table.h"

namespace gf::core {

// A dynamic id that no instance of the table is registered under. Raises when there is none.
RecordId take_dynamic_id(const DataTable& table);

void define_new_records(const script::Library& gf);

}  // namespace gf::core
