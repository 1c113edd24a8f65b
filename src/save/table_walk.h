#pragma once

#include <functional>

#include "script/script.h"

namespace gf::save {

// Is told of a field whose value is a table, and answers whether to go on into that table. It may
// change the field.
using FieldVisitor = std::function<bool(script::Table holder, script::Value key, script::Table)>;

// Goes through the plain fields of each table once, however deep or cyclic they are.
void walk_tables(script::Table start, const FieldVisitor& visit);

}  // namespace gf::save
