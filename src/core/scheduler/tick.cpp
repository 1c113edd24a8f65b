/*
 * Chooses what runs next in a context and resumes it. Programs to start come first, then cases
 * already matched, and only then is another event taken and matched, which queues further cases.
 * In the exclusive phase a tick instead resumes the case chosen earlier, kept in `mono_run`, and
 * then looks for an event that chooses the next one.
 */
#include "core/scheduler/tick.h"

#include "core/framework.h"
#include "core/scheduler/case_matching.h"
#include "core/scheduler/event_record.h"
#include "core/scheduler/pending_removals.h"

namespace gf::core {
namespace {

using script::Integer;
using script::Table;
using script::Value;

Table match_and_offer(Table cases, Table event) {
  // A case that is noted to go must not match any more.
  pending::settle(cases);
  const Table matches = collect_matches(cases, event);
  offer_to_network(event);
  return matches;
}

// A resume that fails is ignored: a pooled coroutine reports its own errors.
void resume(Context context, Table entry) {
  context.table().set("info", entry["e"]);
  if (context.in_exclusive_phase()) context.exclusive_cases().clear();
  // This comes before the resume, because the coroutine may register new waits while it runs and
  // those must stay.
  context.remove_waits(entry);

  const auto coroutine = entry["co"].try_as<script::Coroutine>();
  if (!coroutine) return;
  // An entry with `arg` passes on the elements of that list; one without is itself the argument.
  if (const auto arguments = entry["arg"].try_as<Table>()) {
    coroutine->resume(elements_from(*arguments, 1));
  } else {
    coroutine->resume(entry);
  }
}

void tick_exclusive(Context context) {
  const auto chosen = context.table()["mono_run"].try_as<Table>();
  // Cleared before the resume, so a choice made while the coroutine runs is not wiped afterwards.
  // The chosen case may have been removed since, hence the search for it below.
  context.table().set("mono_run", script::nil);
  if (chosen && context.exclusive_cases().find(*chosen) != 0) resume(context, *chosen);
  try_exclusive_event(context);
}

// Events are taken one at a time, and only while no matched case is waiting for its turn.
// What a failed take leaves on the stack goes with the caller's scope.
std::optional<Table> next_match(Context context) {
  while (true) {
    if (std::optional<Table> ready = context.take_next(context.resumes())) return ready;
    const script::Scope scope(context.state());
    const std::optional<Table> event = context.events().take_first();
    if (!event) return std::nullopt;
    const Value cases = context.waits()[(*event)[1]];
    // An event whose name has no list of cases is used up here and is not offered to the network.
    if (!cases) continue;
    context.queue_matches(match_and_offer(cases.as<Table>(), *event), (*event)["main_thread"]);
  }
}

void run(Context context, const std::function<bool()>& abandoned) {
  if (context.in_exclusive_phase()) return tick_exclusive(context);
  while (true) {
    const script::Scope scope(context.state());
    const std::optional<Table> entry = next_pending(context);
    if (!entry) return;
    resume(context, *entry);
    // Asked after each resume, since the resumed code can change both answers. One pending entry
    // is therefore run even if `abandoned` holds from the start.
    if (context.in_exclusive_phase() || (abandoned && abandoned())) return;
  }
}

}  // namespace

void tick(Context context, const std::function<bool()>& abandoned) {
  run(context, abandoned);
  context.settle();
}

std::optional<Table> next_pending(Context context) {
  if (std::optional<Table> program = context.take_next(context.starts())) return program;

  // `stop` comes from the case handed out last: if the first of three matched cases has it, the
  // other two are dropped here, once no program is left to start.
  if (context.table()["stop"]) context.resumes().clear();
  const std::optional<Table> wait_case = next_match(context);
  if (wait_case) context.table().set("stop", (*wait_case)["stop"]);
  return wait_case;
}

void try_exclusive_event(Context context) {
  if (!context.in_exclusive_phase()) return;
  const Table cases = context.exclusive_cases();
  const Value name = cases[cases.size()][1];
  const Queue events = context.events();
  // The loop counts positions from the list's start, which agree with Queue::take only when no
  // taken entries stand there.
  pending::settle(events.list());
  Integer position = 0;
  for (const Value event : events.list().elements()) {
    ++position;
    // One event is used up for each call, even if none of the exclusive cases then matches it.
    if (event[1] == name) return choose_exclusive_case(context, events.take(position), true);
  }
}

void choose_exclusive_case(Context context, Table event, bool main_thread) {
  const Value best = best_match(context.exclusive_cases(), event);
  // Without a match, `mono_run` keeps what it held.
  if (!best) return;
  best.set("main_thread", main_thread);
  context.table().set("mono_run", best);
}

Value best_match(Value cases, Table event) {
  if (!cases) return cases;
  const Table matches = match_and_offer(cases.as<Table>(), event);
  // The best match stands last. With no matches this reads slot 0, which is nil.
  return matches[matches.size()];
}

void append_matches(Value cases, Table event, Table out) {
  if (!cases) return;
  const Value main_thread = event["main_thread"];
  for (const Value match : match_and_offer(cases.as<Table>(), event).elements()) {
    match.set("main_thread", main_thread);
    out.append(match);
  }
}

void offer_to_network(Table event) {
  const Table gf = framework(event.state());
  const Value wants = gf["can_trig_net_event"];
  if (!wants || !event["main_thread"] || gf["isServer"]()) return;
  // From element 1, so the hooks get the event's name before its arguments.
  const script::Values elements = padded_elements_from(event, 1);
  if (wants(elements)) gf["trig_net_event"](elements);
}

}  // namespace gf::core
