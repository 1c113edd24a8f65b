/*
 * Registers three ratio targets at namespace scope, each timing one function of core/records.lua
 * against the same plain_read baseline and allowing at most 20 times its time.
 */
#include "harness/targets.h"

namespace gf::bench {
namespace {

Ratio field_read(const std::string& what, const char* function) {
  return {"records: QueryName(id).field, " + what + " / a plain two-level read",
          script_measurement("core/records.lua", function),
          script_measurement("core/records.lua", "plain_read"), 20};
}

const Ratio kStaticValue = field_read("the row's value", "static_value");
const Ratio kOwnValue = field_read("the instance's own value", "own_value");
const Ratio kStaticType = field_read("of a static type", "static_type");

}  // namespace
}  // namespace gf::bench
