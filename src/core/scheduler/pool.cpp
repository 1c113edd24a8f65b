#include "core/scheduler/pool.h"

#include "core/framework.h"
#include "core/log/logging.h"
#include "core/scheduler/context.h"
#include "core/scheduler/pending_removals.h"

namespace gf::core {
namespace {

using script::Coroutine;
using script::Function;
using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kPoolLoop{"loop of a pooled coroutine"};
constexpr script::RegistryKey kWeakMetatable{"weak_meta"};

// A message handler, so the stack that raised the error is still there. The framework's errorLog
// prints what it logs, so while it does the error is printed only through it.
void report_error(State state, Value error) {
  const Table gf = framework(state);
  const std::string traceback = state.traceback();
  const Value log = gf["errorLog"];
  const bool printed_by_log = log && prints_what_it_logs(state, log);
  if (!printed_by_log) state.print("coroutine error", error);
  if (log) log("coroutine error", error);
  if (!printed_by_log) state.print(traceback);
  if (log) log(traceback);

  const std::string report = fmt::format("{}\n{}", error.text(), traceback);
  if (const Value message_box = gf["MsgBox"]) message_box(report, "error", 0);
  if (const Value kick_out = gf["kickOutMsg"]) kick_out(report);
}

// Every body ends here, whoever resumed it last. A case that it left behind would otherwise resume
// the idle coroutine, or the next body.
void release(State state, Table pool) {
  const Coroutine ended = state.running();
  Context::forget_everywhere(ended);
  pending::append(pool, ended);
}

}  // namespace

Coroutine pooled_coroutine(Function body, Value on_exit, Table pool) {
  if (const auto idle = pending::take_last(pool).try_as<Coroutine>()) {
    if (idle->resume(body, on_exit).ok) return *idle;
  }
  const State state = pool.state();
  const Coroutine made = state.coroutine(state.stored(kPoolLoop).as<Function>());
  const Coroutine::Resumed primed = made.resume(pool, body, on_exit);
  if (!primed.ok) script::fail("cannot make a coroutine: {}", primed.values[0].text());
  return made;
}

Value weak_metatable(State state) {
  return state.stored(kWeakMetatable);
}

Table open_pool(State state) {
  const script::Library co(state.table(), "co");
  const Value library = state.globals()["coroutine"];
  for (const char* name : {"running", "resume", "yield", "status"}) {
    co.table().set(name, library[name]);
  }
  state.store(kWeakMetatable, state.weak_table("kv").metatable());
  co.table().set("weak_meta", weak_metatable(state));
  co.define("error", report_error);
  co.define("create", [](Value body, Value /*unused*/, Value on_exit, Table pool) {
    if (!body.is_function()) script::fail("assertion failed: a coroutine needs a body function");
    return pooled_coroutine(body.as<Function>(), on_exit, pool);
  });
  script::Library(state.globals(), "_G").define("__on_error", [] {});

  const script::Library steps = internals(state, "pool");
  steps.define("release", release);
  state.store(kPoolLoop, state.require("waiting/pool")(co.table(), steps.table()));
  return co.table();
}

}  // namespace gf::core
