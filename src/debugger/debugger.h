// The debugger: it sees the host's events through the shared debug hook and the probes that the
// host raises, and for each runs its handlers in a fixed order: the "$debugger." probes, the
// interactive handler (skip, step or pause), the forwarding of the host's print, and the
// "$console." probes.
//
// A pause is a hook or a probe that does not return until the front end resumes the host. Work on
// values happens in the debug VM, which holds the host snapshots and runs the sandbox.
//
// The host must stay playable while attached: events are filtered here before any of them is
// described, line events are asked for only in functions that hold a line breakpoint (or
// everywhere while stepping), and while the host runs the link is polled at most about once a
// millisecond. Probes, sends and pauses always poll.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "debugger/environ.h"
#include "debugger/interacter.h"
#include "debugger/sandbox.h"
#include "debugger/session.h"
#include "script/debug_hook.h"
#include "script/vm.h"

namespace gf::debugger {

struct DebuggerConfig {
  IOStreamConfig iostream;
  SessionConfig session;
  bool pause_on_start = false;
};

class Debugger;

// One of the debugger's handlers, which run in this order for every event.
struct Handler {
  std::string name;
  std::string init_hook_mask;  // what it needs before it has seen any event
  void (Debugger::*handle)(Environ& here);
};

class Debugger : public script::HookTool {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  Debugger(script::Vm& debug_vm, DebuggerConfig config,
           Clock clock = std::chrono::steady_clock::now);

  // Its session runs over a stream made from the configuration's `iostream`.
  // Holds the host through the handshake and the preparation.
  void start(script::State host);
  // Hooks the host for the events that the rules need.
  void attach(script::State host);
  void probe(script::State host, const std::string& name, script::Values arguments);

  Session& session() { return session_; }

  const std::vector<Handler>& handlers() const { return handlers_; }
  const MaskDict& require_mask_dict() const { return require_mask_dict_; }
  // The distinct letters of all that the handlers need, in the order of their first occurrence.
  std::string flat_require_mask_dict() const;
  // The letters the debugger needs now: "c" for calls, "r" for returns, "l" for lines. The VM is
  // asked for less than they say where that is safe (see wanted_interest()).
  const std::string& mask() const { return mask_; }

  void on_call(const script::HookEvent& event) override;
  void on_return(const script::HookEvent& event) override;
  void on_line(const script::HookEvent& event) override;
  bool wants_lines_in(const script::Definition& definition) const override;
  // The print sites are known by their instructions' addresses, which new code may take over.
  void on_new_code() override { print_sites_.clear(); }
  void on_hook_replaced() override;

 private:
  void handle(Environ& here);
  // The handlers.
  void handle_control(Environ& here);
  void set_option(const script::Values& arguments);  // debugger.setopt(key, fields)
  void pause_at_return(const Step& step);            // debugger.pause()
  void interact(Environ& here);
  void forward_print(Environ& here);
  void forward_console(Environ& here);
  std::string interactive_mask() const;

  Sandbox sandbox_for(Environ& here, int stack_offset = 0);
  bool condition_holds(Sandbox& sandbox, const std::string& code);
  void pause(Interacter& interacter);
  void answer_scopes(Environ& here);
  void answer_watches(Interacter& interacter);
  void answer_repl(Sandbox& sandbox, bool debug_print);
  // Answers a watch or REPL query with what the code gave, or with the debugger's own failure.
  void answer_evaluation(Datum& item,
                         const std::function<Sandbox::Outcome(script::State)>& evaluate);
  void send_console(const std::string& type, Datum values, Datum stacks);
  // The debugger's own trouble, which must not stop the game or a pause: it goes to the front end's
  // console and to standard error. Answers the message without its traceback.
  std::string report_failure(const std::exception& failure);
  Datum host_values(Environ& here);
  std::string print_type();

  bool is_print_site(const script::HookEvent& event);
  void poll_now_and_then();
  script::HookInterest wanted_interest() const;
  void update_interest();

  script::Vm& debug_vm_;
  Session session_;
  bool pause_on_start_;
  std::vector<Handler> handlers_;
  MaskDict require_mask_dict_;
  std::string mask_;
  Clock clock_;
  std::optional<script::HookSubscription> subscription_;
  script::HookInterest interest_;
  int interest_revision_ = -1;
  bool steps_at_calls_ = false;  // whether any rule reads a call event
  std::unordered_map<const void*, bool> print_sites_;
  unsigned events_ = 0;
  std::chrono::steady_clock::time_point last_poll_;
};

}  // namespace gf::debugger
