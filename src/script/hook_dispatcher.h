#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "script/debug_hook.h"
#include "script/vm_census.h"

struct CallInfo;
struct Proto;

namespace gf::script {

Definition definition_of(const Proto& code);

// What stands behind the subscriptions of one VM; made for the first of them.
class HookDispatcher {
 public:
  static const std::shared_ptr<HookDispatcher>& of(State state);
  explicit HookDispatcher(lua_State* thread);

  void set_interest(HookTool& tool, const HookInterest& interest);
  void remove(HookTool& tool);
  bool is_delivering() const { return delivering_; }

  // Puts the script library's debug.sethook behind one that keeps the tools' hook where a script
  // only removes its own, and tells them where it sets one.
  static void guard_script_hooks(State state);

 private:
  struct Subscriber {
    HookTool* tool;  // null for a free place
    HookInterest interest;
    int uncounted = 0;  // instructions since its last count event
  };

  // One bit for each place in subscribers_.
  using SubscriberSet = std::uint32_t;

  struct LineChoice {
    const void* code = nullptr;
    SubscriberSet readers = 0;
  };

  static void hook(lua_State* thread, lua_Debug* record);
  void dispatch(lua_State* thread, lua_Debug& record);
  void deliver(SubscriberSet receivers, void (HookTool::*handler)(const HookEvent&),
               const HookEvent& event);
  SubscriberSet due_for_count();

  SubscriberSet line_readers(const CallInfo& call);
  void switch_lines(lua_State* thread, const CallInfo& call);
  LineChoice& choice_for(const void* code);

  void sum_up_interests();
  int hook_mask() const;
  void set_hooks();
  void after_script_hook(State state, lua_State* thread);

  std::vector<Subscriber> subscribers_;
  SubscriberSet calls_ = 0;
  SubscriberSet returns_ = 0;
  SubscriberSet all_lines_ = 0;
  SubscriberSet chosen_lines_ = 0;
  SubscriberSet counts_ = 0;
  int count_step_ = 0;
  int count_variation_ = 0;
  SubscriberSet undelivered_ = 0;  // those that the current event has yet to reach
  bool delivering_ = false;

  std::array<LineChoice, 1024> line_choices_;
  std::mt19937 random_;
  VmCensus census_;
};

}  // namespace gf::script
