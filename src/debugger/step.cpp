/*
 * Turns stack records and steps into maps. An unset func or name leaves its key out instead of
 * giving null, and a step's place and in_native are not passed on.
 */
#include "debugger/step.h"

namespace gf::debugger {

Datum StackRecord::to_datum() const {
  Datum record = {{"file", file}, {"line", line}};
  if (func) record["func"] = *func;
  return record;
}

Datum Step::to_datum() const {
  Datum record = {{"file", file},
                  {"line", line},
                  {"scope", native_scope ? kNativeScope : kScriptScope},
                  {"event", event},
                  {"is_line", is_line()},
                  {"is_call", is_call()},
                  {"is_return", is_return()},
                  {"is_probe", is_probe()}};
  if (func) record["func"] = *func;
  if (name) record["name"] = *name;
  return record;
}

}  // namespace gf::debugger
