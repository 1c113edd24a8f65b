// The module `msg_pool`: a list of listeners by coroutine, apart from the scheduler.
#include "core/util/modules.h"

namespace gf::core {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kModule{"msg_pool"};

// The list is looked up through the stored module table on each call, so a script that puts
// another table in the `listener` field has that one used from then on.
Table listeners(State state) {
  return state.stored(kModule)["listener"].as<Table>();
}

void add_listener(State state, Table listener, Value coroutine, Value condition) {
  listener.set("co", coroutine);
  listener.set("cond", condition);
  listeners(state).append(listener);
}

// Marks each entry of the coroutine, not just the newest. A false or nil `exclusive` returns early
// and leaves marks set before as they are.
void start_listening(State state, Value coroutine, Value exclusive) {
  if (!exclusive) return;
  const Table list = listeners(state);
  for (Integer position = list.size(); position > 0; --position) {
    const script::Scope scope(state);
    const Value listener = list[position];
    if (listener["co"] == coroutine) listener.set("mono", exclusive);
  }
}

// Answers where the first of them stood, counted from 0.
std::optional<Integer> remove_listeners(State state, Value coroutine) {
  const Table list = listeners(state);
  std::optional<Integer> first;
  // Walking down from the end keeps a removal from shifting positions still to be visited, and
  // leaves the lowest match in `first`. With matches at 2 and 4, it is 3, then 1, and 1 is
  // returned.
  for (Integer position = list.size(); position > 0; --position) {
    const script::Scope scope(state);
    if (list[position]["co"] != coroutine) continue;
    list.remove(position);
    first = position - 1;
  }
  return first;
}

}  // namespace

Table open_listener_pool(State state) {
  const script::Library pool(state.table(), "msg_pool");
  state.store(kModule, pool.table());
  pool.table().set("listener", state.table());
  pool.define("new_listener", add_listener);
  pool.define("start_listen", start_listening);
  pool.define("remove_listener", remove_listeners);
  return pool.table();
}

}  // namespace gf::core
