// The VM has one debug hook for each coroutine. Tools (the profilers, the debugger) do not set it
// themselves: each subscribes with what it wants to see, and gets those events from every
// coroutine of the VM, whenever and however it was made. With no subscription no hook is set.
//
// A script's own debug.sethook is overridden while a tool is subscribed. The script may still set a
// hook of its own on a coroutine: the tools then see none of that coroutine's events, and are told
// so, until the script removes its hook, which gives the coroutine the tools' hook back.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "script/state.h"

namespace gf::script {

class HookDispatcher;

// Where a function was written. The text is valid as long as the function lives.
struct Definition {
  std::string_view chunk_name;  // "=[C]" for a native function
  int first_line;               // 0 for a main chunk, -1 for a native function
  int last_line;                // likewise
};

// One event, about the running function: level 0 of StackFrame::at(state(), ...). Valid during the
// tool's call. Nothing here costs more than a few loads unless it says so.
class HookEvent {
 public:
  HookEvent(lua_State* thread, lua_Debug& record) : thread_(thread), record_(record) {}

  // Slots taken here are given back when the tool returns.
  State state() const { return State(thread_); }
  const void* coroutine() const { return thread_; }

  // Whether a call replaces its caller, which will then have no return event. A tail call of a
  // native function does not: it is a call like any other.
  bool is_tail_call() const { return record_.event == LUA_HOOKTAILCALL; }

  // How many calls are active in this coroutine, this one included and one it replaces left out.
  // It walks the stack.
  int depth() const;
  // Orders the active calls of a coroutine as depth() does, with gaps, and without the walk.
  std::ptrdiff_t height() const;

  Function function() const;
  bool is_native() const;
  const void* function_identity() const;  // function().identity()
  // The same for all closures of one function text. Like any identity it may be used again once
  // the function has been collected.
  const void* code_identity() const;
  Definition definition() const;
  int line() const;  // -1 in a native function

  // Slow: the first formats, and the second reads through the caller's bytecode.
  std::string short_source() const;
  const char* call_site_name() const;  // null when there is none
  // The calling instruction, on which alone the name depends; null where there can be no name.
  const void* call_site() const;

 private:
  lua_State* thread_;
  lua_Debug& record_;
};

// A tool may subscribe, unsubscribe and change its interest from any of the on_ functions; one that
// subscribes there is called from the next event on. An exception that leaves them becomes a script
// error in the running code. They cannot wait, and what they run raises no events.
class HookTool {
 public:
  virtual ~HookTool() = default;

  virtual void on_call(const HookEvent&) {}
  virtual void on_return(const HookEvent&) {}  // none for the calls that an error ends
  virtual void on_line(const HookEvent&) {}
  virtual void on_count(const HookEvent&) {}

  // For Lines::Chosen. Answers are remembered until some tool's interest is set again.
  virtual bool wants_lines_in(const Definition&) const { return false; }

  // A function text is being made, perhaps where a freed one was: what a tool keeps by the address
  // of code or of an instruction may now be another's. Called from the allocator: it must not use
  // the VM.
  virtual void on_new_code() {}

  // A script has set a hook of its own on a coroutine with debug.sethook, in place of the tools'.
  virtual void on_hook_replaced() {}
};

struct HookInterest {
  enum class Lines { None, Chosen, All };

  bool calls = false;
  bool returns = false;
  Lines lines = Lines::None;  // functions that are not chosen run without the cost of line events
  // Between count events; 0 for none. Each coroutine counts for itself. Those that exist already
  // start at a random point, so that one that runs only briefly gets its share.
  int instructions = 0;
  // By how much each gap differs from that at most, at random, while no other tool counts.
  int variation = 0;

  bool operator==(const HookInterest&) const = default;
};

// Whether a tool's on_ function is running, which must not be destroyed before it has returned.
bool is_inside_hook(State state);

// The tool is called as long as this lives. It may outlive the VM.
class HookSubscription {
 public:
  HookSubscription(State state, HookTool& tool, const HookInterest& interest);
  HookSubscription(const HookSubscription&) = delete;
  HookSubscription& operator=(const HookSubscription&) = delete;
  ~HookSubscription();

  // Like subscribing and unsubscribing, it visits every coroutine.
  void set_interest(const HookInterest& interest);

 private:
  std::weak_ptr<HookDispatcher> dispatcher_;
  HookTool& tool_;
};

}  // namespace gf::script
