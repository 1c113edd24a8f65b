/*
 * Holds the front end's rules and answers, for a given step, which of them matches. The match
 * methods change nothing; the setters replace rules, and execute_pause and execute_resume move
 * between running and pausing. Pausing ends the current pace, and a pace set during the pause
 * takes its origin from the place stored then.
 */
#include "debugger/behavior.h"

#include <algorithm>

namespace gf::debugger {
namespace {

// The pointer leads into the Behavior itself, so it must not be kept past a change of that rule.
template <typename Rule>
const Rule* if_matches(const std::optional<Rule>& rule, const Step& step) {
  return rule && rule->match(step) ? &*rule : nullptr;
}

// The earliest match in the list wins, which gives the order of the rules a meaning. Inserting or
// replacing rules may invalidate the pointer.
template <typename Rule>
const Rule* first_match(const std::vector<Rule>& rules, const Step& step) {
  const auto found =
      std::ranges::find_if(rules, [&](const Rule& rule) { return rule.match(step); });
  return found != rules.end() ? &*found : nullptr;
}

template <typename Rule>
std::vector<Rule> rules_of(const Datum& list) {
  std::vector<Rule> rules;
  if (!list.is_array()) return rules;
  for (const Datum& props : list) rules.emplace_back(props);
  return rules;
}

}  // namespace

const Situation* Behavior::match_skip_situation(const Step& step) const {
  return if_matches(situation_, step);
}
const Blackbox* Behavior::match_skip_blackbox(const Step& step) const {
  return first_match(blackboxes_, step);
}
const Breakpoint* Behavior::match_pause_breakpoint(const Step& step) const {
  return first_match(breakpoints_, step);
}
const Trapper* Behavior::match_pause_trapper(const Step& step) const {
  return if_matches(trapper_, step);
}
const Pace* Behavior::match_pause_pace(const Step& step) const {
  return if_matches(pace_, step);
}

void Behavior::set_skip_situation(const Datum& props) {
  situation_.reset();
  if (!props.is_null()) situation_.emplace(props);
}

void Behavior::set_pause_trapper(const Datum& props) {
  trapper_.reset();
  if (!props.is_null()) trapper_.emplace(props);
}

void Behavior::set_pause_pace(const Datum& props) {
  pace_.reset();
  if (props.is_null()) return;
  pace_.emplace(props);
  // Only a pause supplies an origin here; `paused_at_` keeps its old place after a resume, so
  // is_pausing() has to be asked first.
  if (is_pausing()) pace_->origin = paused_at_;
}

void Behavior::set_skip_blackboxes(const Datum& list) {
  blackboxes_ = rules_of<Blackbox>(list);
}

void Behavior::set_pause_breakpoints(const Datum& list) {
  // The new list is complete before it replaces the old one, so props that make a rule throw leave
  // both the breakpoints and the revision as they were.
  breakpoints_ = rules_of<Breakpoint>(list);
  ++revision_;
}

void Behavior::insert_pause_breakpoint(const Datum& props, std::size_t position) {
  // Positions count from 1 and are brought into range: with 3 breakpoints, 0 inserts at the front
  // and 9 becomes 4, which appends.
  const std::size_t at = std::clamp<std::size_t>(position, 1, breakpoints_.size() + 1) - 1;
  breakpoints_.insert(breakpoints_.begin() + static_cast<std::ptrdiff_t>(at), Breakpoint(props));
  ++revision_;
}

void Behavior::execute_pause(Datum stacks, Place place) {
  pausing_stacks_ = std::move(stacks);
  paused_at_ = place;
  // Without this, a finished step command could match again after the resume.
  pace_.reset();
}

void Behavior::execute_resume() {
  pausing_stacks_.reset();
}

void Behavior::trace_step(const Step& step) {
  if (pace_) pace_->trace(step);
}

std::optional<Datum> Behavior::take(std::deque<Datum>& queue) {
  if (queue.empty()) return std::nullopt;
  // Moved out before the pop, which destroys the element that `item` comes from.
  Datum item = std::move(queue.front());
  queue.pop_front();
  return item;
}

std::string Behavior::to_string() const {
  std::string text = "<Behavior>\n";
  const auto line = [&](const std::string& shunt) { text += "    " + shunt + "\n"; };
  if (situation_) line(situation_->to_string());
  for (const Blackbox& blackbox : blackboxes_) line(blackbox.to_string());
  for (const Breakpoint& breakpoint : breakpoints_) line(breakpoint.to_string());
  if (trapper_) line(trapper_->to_string());
  if (pace_) line(pace_->to_string());
  return text + "</Behavior>";
}

}  // namespace gf::debugger
