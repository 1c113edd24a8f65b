// The front end's rules: each is made from the props that it sends and answers whether a step
// matches it. A rule whose props lack a field that its test reads, or hold one of the wrong kind,
// matches nothing.
#pragma once

#include <optional>
#include <string>

#include "debugger/datum.h"
#include "debugger/step.h"

namespace gf::debugger {

// Two file texts name one source when they are equal, or equal once each run of slashes and
// backslashes is one "/" and a leading "@" with one character and a "/" is just "@".
bool is_same_source(const std::string& a, const std::string& b);

struct Situation {
  explicit Situation(const Datum& props);
  bool match(const Step& step) const;
  std::string to_string() const;

  std::optional<std::string> state;
};

struct Blackbox {
  explicit Blackbox(const Datum& props);
  bool match(const Step& step) const;
  std::string to_string() const;

  std::optional<std::string> file;
  std::optional<int> start_line;
  std::optional<int> end_line;
};

struct Breakpoint {
  explicit Breakpoint(const Datum& props);
  bool match(const Step& step) const;
  std::string to_string() const;
  bool has_condition() const { return cond && !cond->empty(); }
  bool operator==(const Breakpoint&) const = default;

  std::optional<std::string> event;
  std::optional<std::string> file;
  std::optional<int> line;
  std::optional<std::string> func;
  std::optional<std::string> name;
  std::optional<std::string> cond;
};

struct Trapper {
  explicit Trapper(const Datum& props);
  bool match(const Step& step) const;
  std::string to_string() const;

  std::optional<std::string> state;
};

// Stepping. It stops by where the host paused: "over" at the next step of that call or, once it
// has returned or been replaced by a tail call, at the first step below it; "out" at the first
// step below it; "into" also at the first step of a script function that it calls. Steps in
// other coroutines pass, so a call that waits is stepped over as it is in the script.
struct Pace {
  explicit Pace(const Datum& props);
  bool match(const Step& step) const;
  void trace(const Step& step);
  std::string to_string() const;

  std::optional<std::string> step_type;
  int call_depth = 0;
  std::optional<std::string> prev_event;
  bool prev_was_script_call = false;
  std::optional<Place> origin;  // where the host paused when the pace was set
  bool origin_replaced = false;
};

}  // namespace gf::debugger
