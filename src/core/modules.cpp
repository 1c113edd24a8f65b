/*
 * Pairs each module name with the function that opens it, for `require` to look up. The names must
 * stay as they are, because native code asks for them too: framework() requires "gfbase" while GF
 * is not yet stored, and opening "gfcall" requires "gevent".
 */
#include "core/modules.h"

#include "core/actions/actions.h"
#include "core/data/store.h"
#include "core/log/logging.h"
#include "core/programs/programs.h"
#include "core/root.h"
#include "core/scheduler/pool.h"
#include "core/scheduler/scheduler_module.h"
#include "core/util/modules.h"
#include "script/modules.h"

namespace gf::core {

void add_modules(script::State state) {
  script::add_module(state, "gfbase", open_base);
  script::add_module(state, "gf", open_root);
  script::add_module(state, "co", open_pool);
  script::add_module(state, "gevent", open_scheduler);
  script::add_module(state, "gfcall", open_calls);
  script::add_module(state, "gfaction", open_actions);
  script::add_module(state, "gfdata", open_data_store);
  script::add_module(state, "gfarray", open_arrays);
  script::add_module(state, "gfutil", open_utilities);
  script::add_module(state, "gflog", open_logging);
  script::add_module(state, "gftime", open_server_time);
  script::add_module(state, "msg_pool", open_listener_pool);
}

}  // namespace gf::core
