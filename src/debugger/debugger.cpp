/*
 * Turns hook events and probes into steps, decides at each one whether the host may run on, and
 * answers the front end's queries. The hook callbacks and probe() drop what nobody needs, build an
 * Environ and give it to handle(), which passes it through the handlers. What the handlers need is
 * kept as mask letters in require_mask_dict_; these are flattened into mask_ and then narrowed to
 * the interest set on the hook subscription. The session's behavior holds the breakpoints, the
 * pace and the queued queries, and any sync may change them, so update_interest() follows the
 * syncs made while the host runs. Before attach() there is no subscription, and update_interest()
 * does nothing.
 */
#include "debugger/debugger.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "debugger/tabson.h"

namespace gf::debugger {
namespace {

using script::HookEvent;
using script::State;

constexpr std::chrono::milliseconds kPollInterval{1};
// The clock is read only every so many events.
constexpr unsigned kEventsPerClockReading = 8;
constexpr double kPauseWait = 0.1;
constexpr std::size_t kMostPrintSites = 4096;

// This name is also the key under which attach() and update_interest() rewrite the interactive
// handler's letters, so the handler table and the mask dictionary have to share it.
constexpr const char* kInteractiveHandler = "quon.interact_debug";

constexpr std::string_view kControlPrefix = "$debugger.";
constexpr std::string_view kConsolePrefix = "$console.";

// Empty when the level is missing or not an integer. The callers differ then: a scope query is
// answered with an empty object, a watch falls back to level 1.
std::optional<int> level_of(const Datum& item) {
  const Datum& level = field(item, "level");
  if (!level.is_number_integer()) return std::nullopt;
  return level.get<int>();
}

std::string text_of(const Datum& item, const char* key) {
  const Datum& text = field(item, key);
  return text.is_string() ? text.get<std::string>() : "";
}

// Only plain values can be stored as options; nil, tables and functions give nothing, and
// set_option() passes over them.
std::optional<Datum> plain_datum(script::Value value) {
  if (value.is_boolean()) return Datum(static_cast<bool>(value));
  if (value.is_integer()) return Datum(value.as<script::Integer>());
  if (value.is_number()) return Datum(value.as<double>());
  if (value.is_string()) return Datum(std::string(value.as<std::string_view>()));
  return std::nullopt;
}

bool is_probe_in(const Step& step, std::string_view prefix) {
  return step.is_probe() && step.name && step.name->starts_with(prefix);
}

std::string hook_event_name(const HookEvent& event) {
  return event.is_tail_call() ? "tail call" : "call";
}

// Each letter once, in the order of its first occurrence.
void add_distinct(std::string& letters, std::string_view more) {
  for (const char letter : more) {
    if (letters.find(letter) == std::string::npos) letters += letter;
  }
}

// A native function that its caller did not name is no event of the host's program.
bool is_unnamed_native(const HookEvent& event) {
  return event.is_native() && event.call_site_name() == nullptr;
}

}  // namespace

Debugger::Debugger(script::Vm& debug_vm, DebuggerConfig config, Clock clock)
    : debug_vm_(debug_vm),
      session_(std::move(config.session), IOStream(std::move(config.iostream))),
      pause_on_start_(config.pause_on_start),
      handlers_({{"quon.debugger_api", "", &Debugger::handle_control},
                 {kInteractiveHandler, "", &Debugger::interact},
                 {"quon.pretty_print", "c", &Debugger::forward_print},
                 {"quon.console_api", "", &Debugger::forward_console}}),
      clock_(std::move(clock)) {
  // Seeds the mask for the time before attach(). The print handler alone gives "c", and
  // pause_on_start makes it "cr". After start() has inserted its return breakpoint, attach()
  // computes "rc" instead, since the interactive handler stands before the print handler.
  for (const Handler& handler : handlers_) {
    require_mask_dict_[handler.name] = handler.init_hook_mask;
    add_distinct(mask_, handler.init_hook_mask);
  }
  // Until the first event: the start breakpoint asks for returns itself from then on.
  if (pause_on_start_) add_distinct(mask_, "r");
}

void Debugger::start(State host) {
  session_.start();
  if (!pause_on_start_) return;
  // Pauses where the host's call that started the debugger returns.
  const Environ here(host, {});
  // The empty event is no real one; this Environ serves only to read the file and line at which
  // the host is calling.
  const Step& step = here.step();
  session_.behavior().insert_pause_breakpoint(
      {{"event", "return"}, {"func", "start"}, {"file", step.file}, {"line", step.line}}, 1);
}

// The interest has to be known before the subscription is made with it. The closing
// update_interest() is still needed, because it alone sets steps_at_calls_, without which
// on_call() would drop calls that a rule reads. Attaching again replaces the former subscription.
void Debugger::attach(State host) {
  require_mask_dict_[kInteractiveHandler] = interactive_mask();
  mask_ = flat_require_mask_dict();
  interest_ = wanted_interest();
  interest_revision_ = session_.behavior().breakpoints_revision();
  subscription_.emplace(host, *this, interest_);
  update_interest();
}

std::string Debugger::flat_require_mask_dict() const {
  std::string letters;
  // Walks the handlers rather than the dictionary, so that the letters come in handler order: "r"
  // from the interactive handler and "c" from print give "rc".
  for (const Handler& handler : handlers_) {
    if (const auto found = require_mask_dict_.find(handler.name);
        found != require_mask_dict_.end()) {
      add_distinct(letters, found->second);
    }
  }
  return letters;
}

std::string Debugger::interactive_mask() const {
  const Behavior& behavior = session_.behavior();
  // While stepping, any event may be the next stop, so all three letters are needed whatever the
  // breakpoints say. Otherwise each letter has to be earned: a trapper and one line breakpoint
  // give "rl".
  if (behavior.pace()) return "crl";
  bool calls = false;
  bool returns = behavior.has_trapper();
  bool lines = false;
  for (const Breakpoint& breakpoint : behavior.breakpoints()) {
    calls = calls || breakpoint.event == "call" || breakpoint.event == "tail call";
    returns = returns || breakpoint.event == "return";
    lines = lines || breakpoint.event == "line";
  }
  // Probe breakpoints need no letter: probes reach the debugger whatever the mask.
  return std::string(calls ? "c" : "") + (returns ? "r" : "") + (lines ? "l" : "");
}

// Finer than the mask where that is safe: the print handler's "c" stands for every call, but a
// call is described only when a rule reads calls or it is a call of print; and "l" asks for
// lines everywhere only while stepping, else only in functions that hold a line breakpoint.
script::HookInterest Debugger::wanted_interest() const {
  const auto has = [this](char letter) { return mask_.find(letter) != std::string::npos; };
  script::HookInterest interest;
  interest.calls = has('c');
  interest.returns = has('r');
  if (has('l')) {
    // With Chosen, wants_lines_in() decides function by function.
    interest.lines = session_.behavior().pace() ? script::HookInterest::Lines::All
                                                : script::HookInterest::Lines::Chosen;
  }
  return interest;
}

void Debugger::update_interest() {
  if (!subscription_) return;
  // The rules may have changed at a poll, while no handler ran.
  require_mask_dict_[kInteractiveHandler] = interactive_mask();
  mask_ = flat_require_mask_dict();
  const Behavior& behavior = session_.behavior();
  // Read by on_call() for every call, so it is worked out here once per change instead of
  // searching the breakpoints each time.
  steps_at_calls_ = behavior.pace().has_value() ||
                    std::ranges::any_of(behavior.breakpoints(), [](const Breakpoint& breakpoint) {
                      return breakpoint.event == "call" || breakpoint.event == "tail call";
                    });
  const script::HookInterest wanted = wanted_interest();
  const int revision = behavior.breakpoints_revision();
  // The revision is compared as well as the interest. Moving a line breakpoint from one function
  // to another leaves the interest equal, yet wants_lines_in() now answers differently, so the
  // interest has to be set again.
  if (wanted == interest_ && revision == interest_revision_) return;
  interest_ = wanted;
  interest_revision_ = revision;
  subscription_->set_interest(interest_);
}

bool Debugger::wants_lines_in(const script::Definition& definition) const {
  const std::string chunk(definition.chunk_name);
  for (const Breakpoint& breakpoint : session_.behavior().breakpoints()) {
    // Only a line breakpoint with both a file and a line can single out a function.
    if (breakpoint.event != "line" || !breakpoint.file || !breakpoint.line) continue;
    if (!is_same_source(*breakpoint.file, chunk)) continue;
    const bool is_main_chunk = definition.first_line == 0;
    if (is_main_chunk ||
        (*breakpoint.line >= definition.first_line && *breakpoint.line <= definition.last_line)) {
      return true;
    }
  }
  return false;
}

void Debugger::poll_now_and_then() {
  // Events 1 to 7 return here and the eighth reads the clock. The counter may wrap around, as its
  // range is a multiple of eight.
  if (++events_ % kEventsPerClockReading != 0) return;
  const auto now = clock_();
  if (now - last_poll_ < kPollInterval) return;
  last_poll_ = now;
  session_.sync(0);
  update_interest();
}

bool Debugger::is_print_site(const HookEvent& event) {
  const void* site = event.call_site();
  // Without an instruction address there is no key to remember the answer by, so the name is
  // looked up each time.
  if (site == nullptr) {
    const char* name = event.call_site_name();
    return name != nullptr && std::string_view(name) == "print";
  }
  if (const auto known = print_sites_.find(site); known != print_sites_.end()) {
    return known->second;
  }
  // A full cache is emptied as a whole, which bounds its size; the sites still in use are simply
  // looked up again.
  if (print_sites_.size() >= kMostPrintSites) print_sites_.clear();
  const char* name = event.call_site_name();
  return print_sites_[site] = name != nullptr && std::string_view(name) == "print";
}

void Debugger::on_call(const HookEvent& event) {
  poll_now_and_then();
  // Decided after the poll, which may have changed steps_at_calls_, and before the Environ, which
  // is costly to build. When no rule reads calls, a script function's call ends here and a native
  // one goes on only if it was called as "print".
  const bool wanted = steps_at_calls_ || (event.is_native() && is_print_site(event));
  if (!wanted || is_unnamed_native(event)) return;
  Environ here(event.state(),
               {hook_event_name(event), std::nullopt, Place{event.coroutine(), event.height()}});
  handle(here);
}

void Debugger::on_return(const HookEvent& event) {
  poll_now_and_then();
  if (is_unnamed_native(event)) return;
  Environ here(event.state(), {"return", std::nullopt, Place{event.coroutine(), event.height()}});
  handle(here);
}

void Debugger::on_line(const HookEvent& event) {
  poll_now_and_then();
  Environ here(event.state(), {"line", std::nullopt, Place{event.coroutine(), event.height()}});
  handle(here);
}

void Debugger::probe(State host, const std::string& name, script::Values arguments) {
  // Syncs first, so that rules which have already arrived apply to this very probe.
  session_.sync(0);
  update_interest();
  Environ here(host, {name, arguments, std::nullopt});
  handle(here);
}

void Debugger::handle(Environ& here) {
  // Both the dictionary and the handler's name have to be set before a handler runs, or its
  // require_mask() would have no effect.
  here.set_mask_dict(&require_mask_dict_);
  // One failure ends the round: the handlers after the failing one do not see this event, but the
  // host runs on.
  try {
    for (const Handler& handler : handlers_) {
      here.set_handler_name(handler.name);
      (this->*handler.handle)(here);
    }
  } catch (const std::exception& failure) {
    report_failure(failure);
  }
  // Set here as well because update_interest() returns early before attach(), and mask() has to
  // follow the handlers even then.
  mask_ = flat_require_mask_dict();
  update_interest();
}

// The print type is read when the sandbox is made, so a changed option applies from the next
// sandbox on.
Sandbox Debugger::sandbox_for(Environ& here, int stack_offset) {
  return Sandbox(
      here,
      [this](const std::string& type, Datum values, Datum stacks) {
        send_console(type, std::move(values), std::move(stacks));
      },
      print_type(), stack_offset);
}

std::string Debugger::print_type() {
  const Datum& type = field(field(session_.storage(), "pretty_print"), "type");
  return type.is_string() ? type.get<std::string>() : "log";
}

void Debugger::send_console(const std::string& type, Datum values, Datum stacks) {
  session_.frontend().console_api(std::move(values), type, std::move(stacks));
}

void Debugger::on_hook_replaced() {
  send_console("warning",
               Datum::array({dump_text("debugger: the game's debug.sethook has given a coroutine a "
                                       "hook of its own; the debugger sees nothing of that "
                                       "coroutine until the game removes it")}),
               Datum::array());
}

std::string Debugger::report_failure(const std::exception& failure) {
  // Standard error gets the message with its traceback; the console and the caller get it without.
  std::fprintf(stderr, "debugger: %s\n", failure.what());
  std::string message = script::without_traceback(failure.what());
  send_console("error", Datum::array({dump_text("debugger: " + message)}), Datum::array());
  return message;
}

void Debugger::handle_control(Environ& here) {
  const Step& step = here.step();
  if (!is_probe_in(step, kControlPrefix)) return;
  // The name is known to be present after the test above: "$debugger.pause" leaves "pause". An
  // action that matches no branch below does nothing.
  const std::string action = step.name->substr(kControlPrefix.size());
  const script::Values arguments = here.arguments();
  if (action == "idling") {
    session_.heartbeat();
    session_.sync(0);
  } else if (action == "start") {
    session_.start();
  } else if (action == "stop") {
    session_.stop();
  } else if (action == "restart") {
    session_.restart();
  } else if (action == "setopt") {
    set_option(arguments);
  } else if (action == "repl") {
    const auto options = arguments[0].try_as<script::Table>();
    const bool debug_print = options && static_cast<bool>(options->raw("debug_print"));
    Sandbox sandbox = sandbox_for(here, 1);
    answer_repl(sandbox, debug_print);
  } else if (action == "pause") {
    pause_at_return(step);
  } else if (action == "print_behavior") {
    const std::string text = session_.behavior().to_string();
    debug_vm_.run([&](State debug) { debug.globals()["print"](text); });
  }
}

void Debugger::set_option(const script::Values& arguments) {
  const auto key = arguments[0].try_as<std::string>();
  const auto fields = arguments[1].try_as<script::Table>();
  if (!key || !fields) return;
  // Fields are merged into what is stored: after setopt("pretty_print", {mute = true}) an earlier
  // "type" remains. A stored value that is not an object is replaced by an empty one first.
  Datum& option = session_.storage()[*key];
  if (!option.is_object()) option = Datum::object();
  for (auto [name, value] : fields->pairs()) {
    const auto text = name.try_as<std::string>();
    if (auto plain = plain_datum(value); text && plain) option[*text] = std::move(*plain);
  }
}

// The pause is not made here. A return breakpoint at this file and line, and for this function if
// it is named, stops the host when the probing function returns.
void Debugger::pause_at_return(const Step& step) {
  Datum props = {{"event", "return"}, {"file", step.file}, {"line", step.line}};
  if (step.func) props["func"] = *step.func;
  // Not again when it heads the list already, however often the game passes this line.
  const auto& breakpoints = session_.behavior().breakpoints();
  if (breakpoints.empty() || !(breakpoints.front() == Breakpoint(props))) {
    session_.behavior().insert_pause_breakpoint(props, 1);
  }
}

void Debugger::interact(Environ& here) {
  Interacter interacter(session_, here, [this](Environ& environ) { return sandbox_for(environ); });
  Behavior& behavior = session_.behavior();
  const Step& step = interacter.step();
  // The skip rules come before everything else, so a skipped step neither evaluates a condition
  // nor is traced. The mask is still renewed.
  if (behavior.match_skip_situation(step) || behavior.match_skip_blackbox(step)) {
    here.require_mask(interactive_mask());
    return;
  }
  bool pausing = false;
  if (const Breakpoint* breakpoint = behavior.match_pause_breakpoint(step)) {
    // Copied: evaluating it may send, and so poll, and so replace the breakpoints.
    const std::optional<std::string> condition = breakpoint->cond;
    // A missing or empty condition pauses. The trapper and the pace below are asked only if the
    // breakpoint did not already decide for a pause.
    pausing = !condition || condition->empty() || condition_holds(interacter.sandbox(), *condition);
  }
  pausing = pausing || behavior.match_pause_trapper(step) || behavior.match_pause_pace(step);
  if (!pausing) {
    behavior.trace_step(step);
  } else {
    pause(interacter);
  }
  // Computed after the pause, during which the front end may have changed the pace or the
  // breakpoints.
  here.require_mask(interactive_mask());
}

bool Debugger::condition_holds(Sandbox& sandbox, const std::string& code) {
  bool holds = false;
  debug_vm_.run([&](State debug) {
    const Sandbox::Outcome outcome = sandbox.eval(debug, code, 1);
    // A condition that fails to run counts as false, so a broken one lets the host go on. Only the
    // plain bool leaves the debug VM.
    holds = outcome.ok && static_cast<bool>(outcome.value);
  });
  return holds;
}

void Debugger::pause(Interacter& interacter) {
  Environ& here = interacter.environ();
  Behavior& behavior = session_.behavior();
  const Datum stacks = here.stacks();
  // The behavior enters the pause before the front end hears of it, so a resume that arrives with
  // the next messages finds a pause to end.
  behavior.execute_pause(stacks, here.step().place);
  session_.frontend().execute_paused(stacks, here.step().to_datum());
  while (behavior.is_pausing()) {
    // Checked on every round before waiting, so that a broken link cannot hold the host for good.
    if (!session_.is_ready()) {
      // A lost link or a stopped session lets the host run on.
      behavior.execute_resume();
      break;
    }
    // This sync is what brings the resume as well as new queries; the queries are answered right
    // after it, while the host's frames still stand.
    session_.sync(kPauseWait);
    answer_scopes(here);
    answer_watches(interacter);
  }
  // Those that came with the resume, even before the loop began.
  if (session_.is_ready()) {
    answer_scopes(here);
    answer_watches(interacter);
  }
  // Sent on every way out of the loop, after the last answers.
  session_.frontend().execute_resumed();
}

void Debugger::answer_scopes(Environ& here) {
  // Each query taken from the queue gets an answer. A missing level, an unknown type or a failure
  // gives an empty object, so the front end is not left waiting.
  while (std::optional<Datum> item = session_.behavior().next_scope_query()) {
    const std::optional<int> level = level_of(*item);
    const std::string type = text_of(*item, "type");
    Datum value = Datum::object();
    if (level && (type == "locals" || type == "upvalues")) {
      try {
        debug_vm_.run([&](State debug) {
          const script::Table dict = type == "locals" ? here.locals_dict(debug, *level)
                                                      : here.upvalues_dict(debug, *level);
          for (auto [name, local] : dict.pairs()) {
            Datum structure = dump(local);
            structure["vmtype"] = "host";
            value[std::string(name.as<std::string_view>())] = std::move(structure);
          }
        });
      } catch (const std::exception& failure) {
        report_failure(failure);
        // Drops the variables gathered before the failure, so no partial scope is sent.
        value = Datum::object();
      }
    }
    (*item)["value"] = std::move(value);
    session_.frontend().stack_scope(*item);
  }
}

void Debugger::answer_evaluation(Datum& item,
                                 const std::function<Sandbox::Outcome(State)>& evaluate) {
  try {
    debug_vm_.run([&](State debug) {
      const Sandbox::Outcome outcome = evaluate(debug);
      item["error"] = !outcome.ok;
      // The value belongs to the debug VM, so it is turned into a datum while still inside run().
      // If that throws, the handler below overwrites both fields, and "error" cannot stay false
      // beside a failure text.
      item["value"] = dump_marked(outcome.value);
    });
  } catch (const std::exception& failure) {
    item["error"] = true;
    item["value"] = dump_text(report_failure(failure));
  }
}

void Debugger::answer_watches(Interacter& interacter) {
  while (std::optional<Datum> item = session_.behavior().next_watch_query()) {
    Sandbox& sandbox = interacter.sandbox();
    const std::string code = text_of(*item, "code");
    const int level = level_of(*item).value_or(1);
    answer_evaluation(*item, [&](State debug) { return sandbox.eval(debug, code, level); });
    session_.frontend().stack_watch(*item);
  }
}

void Debugger::answer_repl(Sandbox& sandbox, bool debug_print) {
  while (std::optional<Datum> item = session_.behavior().next_repl_query()) {
    const std::string code = text_of(*item, "code");
    answer_evaluation(*item, [&](State debug) {
      if (debug_print) debug.globals()["print"](fmt::format("<replcode>\n{}\n</replcode>", code));
      return sandbox.eval(debug, code, 2);  // the caller of the probe function
    });
    session_.frontend().repl(*item);
  }
}

// For a probe, level 1 holds the arguments passed with it; for a call of the native print, it
// holds what print was given. An array is used because these values have an order but no useful
// names.
Datum Debugger::host_values(Environ& here) {
  Datum values = Datum::array();
  debug_vm_.run([&](State debug) {
    for (const script::Value value : here.locals_array(debug, 1).elements()) {
      Datum structure = dump(value);
      structure["vmtype"] = "host";
      values.push_back(std::move(structure));
    }
  });
  return values;
}

void Debugger::forward_print(Environ& here) {
  const Step& step = here.step();
  // The function has to be native as well as named "print", so a script function of that name is
  // not forwarded.
  if (!step.is_call() || !step.native_scope || step.func != "print") return;
  const Datum& mute = field(field(session_.storage(), "pretty_print"), "mute");
  // Only a boolean true mutes; any other value leaves printing on.
  if (mute.is_boolean() && mute.get<bool>()) return;
  Datum stacks = Datum::array();
  // Level 1 is print itself, so level 2 is the code that called it. Without such a record the list
  // stays empty.
  if (const auto caller = here.stack(2)) stacks.push_back(caller->to_datum());
  send_console(print_type(), host_values(here), std::move(stacks));
}

void Debugger::forward_console(Environ& here) {
  if (!is_probe_in(here.step(), kConsolePrefix)) return;
  // The rest of the name is the message type: "$console.warning" sends a "warning". Unlike print,
  // it takes the whole stack along.
  const std::string type = here.step().name->substr(kConsolePrefix.size());
  send_console(type, host_values(here), here.stacks());
}

}  // namespace gf::debugger
