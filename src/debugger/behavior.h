// What the front end has said about when the host runs on and when it stops, the state of the
// current pause, and the front end's queries waiting for an answer.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "debugger/datum.h"
#include "debugger/rules.h"

namespace gf::debugger {

class Behavior {
 public:
  const Situation* match_skip_situation(const Step& step) const;
  const Blackbox* match_skip_blackbox(const Step& step) const;
  const Breakpoint* match_pause_breakpoint(const Step& step) const;
  const Trapper* match_pause_trapper(const Step& step) const;
  const Pace* match_pause_pace(const Step& step) const;

  // Null props clear the rule.
  void set_skip_situation(const Datum& props);
  void set_pause_trapper(const Datum& props);
  void set_pause_pace(const Datum& props);
  // Props that are no list clear it.
  void set_skip_blackboxes(const Datum& list);
  void set_pause_breakpoints(const Datum& list);
  void insert_pause_breakpoint(const Datum& props, std::size_t position);

  // A step command lasts until the next pause.
  void execute_pause(Datum stacks, Place place);
  void execute_resume();
  bool is_pausing() const { return pausing_stacks_.has_value(); }

  void query_scope(const Datum& item) { scope_queue_.push_back(item); }
  void query_watch(const Datum& item) { watch_queue_.push_back(item); }
  void query_repl(const Datum& item) { repl_queue_.push_back(item); }
  // One at a time, so that a query that comes in while an earlier one is answered waits its turn.
  std::optional<Datum> next_scope_query() { return take(scope_queue_); }
  std::optional<Datum> next_watch_query() { return take(watch_queue_); }
  std::optional<Datum> next_repl_query() { return take(repl_queue_); }

  void trace_step(const Step& step);

  const std::vector<Breakpoint>& breakpoints() const { return breakpoints_; }
  const std::optional<Pace>& pace() const { return pace_; }
  bool has_trapper() const { return trapper_.has_value(); }
  // Changes whenever the breakpoints do.
  int breakpoints_revision() const { return revision_; }

  std::string to_string() const;

 private:
  static std::optional<Datum> take(std::deque<Datum>& queue);

  std::optional<Situation> situation_;
  std::vector<Blackbox> blackboxes_;
  std::vector<Breakpoint> breakpoints_;
  std::optional<Trapper> trapper_;
  std::optional<Pace> pace_;
  std::optional<Datum> pausing_stacks_;
  std::optional<Place> paused_at_;
  std::deque<Datum> scope_queue_;
  std::deque<Datum> watch_queue_;
  std::deque<Datum> repl_queue_;
  int revision_ = 0;
};

}  // namespace gf::debugger
