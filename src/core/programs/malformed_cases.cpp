/*
 * Builds the error for a case whose event name is not a text; a proper case passes unchanged, and
 * nothing is ever written to it.
 */
#include "core/programs/malformed_cases.h"

namespace gf::core {

void check_case(const char* wait, script::Value id, script::Table wait_case, int level) {
  const script::Value name = wait_case[1];
  if (name.is_string()) return;
  script::fail_at(level,
                  "{}: case {} {} is malformed: its event name (element 1) is {}, not a text", wait,
                  script::describe_briefly(id), script::describe_list(wait_case), name.type_name());
}

}  // namespace gf::core
