/*
 * Takes userdata for a table too, unless the new-layout flag is on and GF.not_empty answers false.
 */
#include "core/framework.h"

namespace gf::core {

bool counts_as_table(script::Value value) {
  if (!value.is_userdata()) return value.is_table();
  const script::State state = value.state();
  const script::Scope scope(state);
  return !new_layout_flag(state) || !framework(state)["not_empty"](value).is_false();
}

}  // namespace gf::core
