// The VM announces no end for a call that an error abandons or that a tail call replaces, and no
// beginning for one that was under way when the trace began. So calls and returns are not paired by
// counting, but by their height on the coroutine's real stack.
#include "profile/tracer.h"

#include "profile/global_names.h"
#include "script/reflection.h"
#include "script/stack_frame.h"

namespace gf::profile {

using script::HookEvent;

Tracer::Tracer(script::State state) : pins_(state) {
  subscription_.emplace(state, static_cast<HookTool&>(*this),
                        script::HookInterest{.calls = true,
                                             .returns = true,
                                             .lines = script::HookInterest::Lines::All,
                                             .instructions = 1});
}

Trace Tracer::finish(script::State state) && {
  subscription_.reset();
  const auto is_traced = [&](const void* function) { return places_.contains(function); };
  for (auto& [function, path] : global_names(state, is_traced)) {
    functions_[places_.at(function)].name = std::move(path);
  }
  return std::move(functions_);
}

void Tracer::on_count(const HookEvent&) {
  ++instr_count_;
}

void Tracer::on_line(const HookEvent& event) {
  const Place place = running_function(event);
  TracedFunction& function = functions_[place];
  function.last_line = event.line();
  function.lines.push_back({function.last_line, {}, instr_count_ - last_line_instr_count_});
  last_line_instr_count_ = instr_count_;
  if (!mainfunc_) mainfunc_ = place;
}

void Tracer::on_call(const HookEvent& event) {
  const Place place = running_function(event);
  if (const char* name = event.call_site_name()) functions_[place].name = name;

  const std::optional<Call> replaced = pop_call(event);
  const bool goes_on = replaced && event.is_tail_call();
  callstacks_[event.coroutine()].push_back(
      {place, event.height(), goes_on ? replaced->instr_count : instr_count_});
}

void Tracer::on_return(const HookEvent& event) {
  const std::optional<Call> call = pop_call(event);
  const std::optional<Place> place = call ? caller(event) : std::nullopt;
  if (!place) return;
  TracedFunction& function = functions_[*place];
  function.lines.push_back({function.last_line, call->function, instr_count_ - call->instr_count});
}

Tracer::Place Tracer::running_function(const HookEvent& event) {
  const auto known = places_.find(event.function_identity());
  return known != places_.end() ? known->second : place_of(event.function());
}

Tracer::Place Tracer::place_of(script::Function function) {
  if (const auto known = places_.find(function.identity()); known != places_.end()) {
    return known->second;
  }
  pins_.add(function);
  script::FunctionFacts facts = script::facts_of(function);
  TracedFunction& record = functions_.emplace_back();
  record.short_src = std::move(facts.short_source);
  record.linedefined = facts.line_defined;
  record.name = fmt::format("function: {}", function.identity());
  return places_[function.identity()] = static_cast<Place>(functions_.size() - 1);
}

// Takes off the entry at the event's height, and with it those above, which an error has ended.
std::optional<Tracer::Call> Tracer::pop_call(const HookEvent& event) {
  CallStack& stack = callstacks_[event.coroutine()];
  while (!stack.empty() && stack.back().height > event.height()) stack.pop_back();
  if (stack.empty() || stack.back().height != event.height()) return std::nullopt;
  const Call call = stack.back();
  stack.pop_back();
  return call;
}

// From the real stack, since the caller may have been waiting there when the trace began. Only the
// body of a coroutine has none.
std::optional<Tracer::Place> Tracer::caller(const HookEvent& event) {
  auto frame = script::StackFrame::at(event.state(), 1);
  return frame ? place_of(frame->function()) : mainfunc_;
}

}  // namespace gf::profile
