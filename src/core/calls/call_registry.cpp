// The native steps of GF.call, which waiting/calls.lua sequences, and the presentation calls.
#include <algorithm>

#include "core/calls/calls.h"
#include "core/finally.h"
#include "core/framework.h"
#include "engine/engine.h"

namespace gf::core {
namespace {

using script::Integer;
using script::Results;
using script::State;
using script::Table;
using script::Value;
using script::Values;

constexpr script::RegistryKey kTwinDepths{"twins entered and not left, by thread"};

script::Table depths_by_thread(State state) {
  return state.stored_table(kTwinDepths, "k");  // a thread that nothing resumes any more goes
}

// Never below 0: a program restored from a save may leave a function that another run entered.
void change_presentation_count(State state, int change) {
  const Table gf = framework(state);
  gf.set("noti_call_count",
         std::max<Integer>(Integer{gf["noti_call_count"].as<int>()} + change, 0));
  const Table depths = depths_by_thread(state);
  const script::Coroutine thread = state.running();
  const Integer depth = std::max<Integer>(depths.raw(thread).value_or<Integer>(0) + change, 0);
  depths.raw_set(thread, depth > 0 ? state.value(depth) : state.value(script::nil));
}

// A twin runs while its thread does, or waits for a thread that it resumed. One in a program that
// waits, or that was removed while it waited, does not: the code running now is no twin's.
bool is_presentation_running(State state) {
  for (auto [thread, depth] : depths_by_thread(state).pairs()) {
    const std::string_view status = thread.as<script::Coroutine>().status();
    if (status == "running" || status == "normal") return true;
  }
  return false;
}

Results call_presentation(State state, Value name, Values args) {
  const Value twin = framework(state)["notify"][name];
  if (!twin.is_function()) return state.results();
  const Value call_then_cleanup = finally(state);
  change_presentation_count(state, 1);
  return state.tail_call(call_then_cleanup, state.named_functions()["calls.change_count"], -1, twin,
                         args);
}

Results call_without_operation(State state, Value name, Values args) {
  const Table gf = framework(state);
  if (!name.is_nil() && !gf["notify"][name] && !gf["isServer"]()) {
    state.print(fmt::format("Warning: Cannot find call func {}!!!", name.text()));
  }
  return state.tail_call(gf["noti_call"], name, args);
}

// The most elements that a descriptor may state. Its values stand on the VM's stack up to four
// times at once (spread from the copy, as call's arguments, as the operation's and as its twin's),
// so a count past a quarter of the stack could overflow it inside the framework.
constexpr Integer kMostDescriptorCount = script::kMostValues / 4;

[[noreturn]] void reject_descriptor_count(Value n) {
  // Level 2: the descriptor's steps run in a tail call of GF.call, so this is GF.call's caller.
  script::fail_at(2,
                  "bad field 'n' of the call descriptor given to 'call' (a whole number from 0 to "
                  "{} expected, got {})",
                  kMostDescriptorCount, n.text());
}

// The copy, and the number of its elements when the descriptor states one.
std::pair<Table, std::optional<Integer>> copy_descriptor(State state, Value descriptor) {
  if (!descriptor.is_table()) {
    script::fail_at(2,
                    "bad argument #1 to 'call' (an operation name, a function or a call "
                    "descriptor expected, got {})",
                    descriptor.type_name());
  }
  const Table copy = state.table();
  for (auto [key, value] : descriptor.as<Table>().pairs()) copy.raw_set(key, value);
  copy.set_metatable(framework(state)["o_meta"]);
  const Value n = copy["n"];
  if (!n.is_number()) return {copy, std::nullopt};
  const auto count = n.try_as<Integer>();
  if (!count || *count < 0 || *count > kMostDescriptorCount) reject_descriptor_count(n);
  return {copy, *count + 1};
}

// The operation, the extra arguments up to the first nil, then the descriptor's own.
Results spread_descriptor(State state, Table copy, std::optional<Integer> count, Values extra) {
  int extra_count = 0;
  if (extra[0]) {
    while (extra_count < extra.size() && !extra[extra_count].is_nil()) ++extra_count;
  }
  copy.set_metatable(state.value(script::nil));
  const Values own = copy.unpack(2, count ? *count : copy.last_index());
  return state.results(copy[1], extra.first(extra_count), own);
}

void accumulate_profile(State state, Value name, Value prefix, bool is_call) {
  const Value data = framework(state)["profileData"];
  if (!data || !name.is_string()) return;
  const std::string key = fmt::format("({}),{}", prefix.text(), name.text());
  if (!data[key]) {
    const Table fresh = state.table();
    for (const char* field : {"call_count", "call_time", "total_time"}) fresh.set(field, 0);
    data.set(key, fresh);
  }

  const Value record = data[key];
  const double now = engine::Engine::of(state).clock().processor_seconds();
  if (is_call) {
    record.set("call_count", Integer{record["call_count"].as<std::uint32_t>()} + 1);
    record.set("call_time", now);
  } else if (const auto began = record["call_time"].as<double>(); began > 0) {
    record.set("total_time", record["total_time"].as<double>() + now - began);
    record.set("call_time", 0);
  }
}

}  // namespace

Table twin_depths(State state, const std::function<bool(Value)>& keeps) {
  const Table kept = state.table();
  for (auto [thread, depth] : depths_by_thread(state).pairs()) {
    if (thread.as<script::Coroutine>().status() == "suspended" && keeps(thread)) {
      kept.append(state.list(thread, depth));
    }
  }
  return kept;
}

void restore_twin_depth(Value thread, Integer depth) {
  depths_by_thread(thread.state()).raw_set(thread, depth);
}

void define_call_registry(const script::Library& gf) {
  const State state = gf.table().state();
  gf.table().set("api", state.table());
  gf.table().set("notify", state.table());
  gf.table().set("isP", true);
  gf.table().set("noti_call_count", 0);
  gf.define("noti_call", call_presentation);
  gf.define("IsNotiCall", is_presentation_running);
  gf.define("do_profile", accumulate_profile);

  const script::Library steps = internals(state, "calls");
  steps.define("change_count", change_presentation_count);
  steps.define("call_without_operation", call_without_operation);
  steps.define("copy_descriptor", copy_descriptor);
  steps.define("spread_descriptor", spread_descriptor);
  state.require("waiting/calls")(gf.table(), steps.table());
  // A saved program may wait inside a presentation twin, and so inside finally: its native steps
  // must have their names before a fresh run loads the save, not only after their first use.
  finally(state);
}

}  // namespace gf::core
