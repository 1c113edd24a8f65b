// Every coroutine carries the same hook, with the union of what the subscribers want. One that is
// made later inherits it from its maker.
//
// Line events slow down every instruction, so when they are wanted in chosen functions only, the
// hook watches calls and returns and switches them on and off for the function that runs next. An
// error needs no care: the protected call that catches it returns, and so does a wait. After a
// change of interest they are on everywhere, until each coroutine's next event corrects that.
#include "script/hook_dispatcher.h"

#include <lauxlib.h>
#include <lobject.h>
#include <lstate.h>

#include <algorithm>
#include <bit>
#include <limits>

#include "script/script.h"
#include "script/vm.h"

namespace gf::script {
namespace {

class Raised {
 public:
  explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;
  ~Raised() { flag_ = false; }

 private:
  bool& flag_;
};

int widest_variation(int step) {
  return std::min(step - 1, std::numeric_limits<int>::max() - step);
}

}  // namespace

const std::shared_ptr<HookDispatcher>& HookDispatcher::of(State state) {
  std::shared_ptr<HookDispatcher>& dispatcher = Vm::of(state).hook_dispatcher_;
  if (!dispatcher) dispatcher = std::make_shared<HookDispatcher>(state.thread());
  return dispatcher;
}

HookDispatcher::HookDispatcher(lua_State* thread)
    : census_(thread, [this](const void* code) {
        choice_for(code) = {};
        for (const Subscriber& subscriber : subscribers_) {
          if (subscriber.tool != nullptr) subscriber.tool->on_new_code();
        }
      }) {}

void HookDispatcher::set_interest(HookTool& tool, const HookInterest& interest) {
  auto place = std::ranges::find(subscribers_, &tool, &Subscriber::tool);
  if (place == subscribers_.end()) {
    place = std::ranges::find(subscribers_, nullptr, &Subscriber::tool);
  }
  if (place != subscribers_.end()) {
    *place = {&tool, interest};
  } else if (subscribers_.size() < std::numeric_limits<SubscriberSet>::digits) {
    subscribers_.push_back({&tool, interest});
  } else {
    fail("too many tools share the debug hook");
  }
  sum_up_interests();
  set_hooks();
}

void HookDispatcher::remove(HookTool& tool) {
  const auto place = std::ranges::find(subscribers_, &tool, &Subscriber::tool);
  if (place == subscribers_.end()) return;
  *place = {};
  undelivered_ &= ~(SubscriberSet{1} << (place - subscribers_.begin()));
  sum_up_interests();
  set_hooks();
}

void HookDispatcher::sum_up_interests() {
  calls_ = returns_ = all_lines_ = chosen_lines_ = counts_ = 0;
  count_step_ = count_variation_ = 0;
  for (std::size_t place = 0; place < subscribers_.size(); ++place) {
    const SubscriberSet bit = SubscriberSet{1} << place;
    const HookInterest& interest = subscribers_[place].interest;
    if (interest.calls) calls_ |= bit;
    if (interest.returns) returns_ |= bit;
    if (interest.lines == HookInterest::Lines::All) all_lines_ |= bit;
    if (interest.lines == HookInterest::Lines::Chosen) chosen_lines_ |= bit;
    if (interest.instructions > 0) {
      const bool is_alone = counts_ == 0;
      count_step_ = is_alone ? interest.instructions : std::min(count_step_, interest.instructions);
      count_variation_ =
          is_alone ? std::clamp(interest.variation, 0, widest_variation(count_step_)) : 0;
      counts_ |= bit;
    }
  }
  line_choices_.fill({});
}

int HookDispatcher::hook_mask() const {
  int mask = 0;
  if ((calls_ | chosen_lines_) != 0) mask |= LUA_MASKCALL;
  if ((returns_ | chosen_lines_) != 0) mask |= LUA_MASKRET;
  if ((all_lines_ | chosen_lines_) != 0) mask |= LUA_MASKLINE;
  if (counts_ != 0) mask |= LUA_MASKCOUNT;
  return mask;
}

void HookDispatcher::set_hooks() {
  const int mask = hook_mask();
  for (lua_State* thread : census_.threads()) {
    if (mask == 0 && lua_gethook(thread) != hook) continue;
    lua_sethook(thread, hook, mask, count_step_);
    if (counts_ != 0) thread->hookcount = std::uniform_int_distribution(1, count_step_)(random_);
  }
}

constexpr RegistryKey kScriptSetHook{"the script library's debug.sethook"};

void HookDispatcher::after_script_hook(State state, lua_State* thread) {
  const int mask = hook_mask();
  if (mask == 0) return;
  if (lua_gethook(thread) == nullptr) {
    lua_sethook(thread, hook, mask, count_step_);
    return;
  }
  state.print(
      "Warning: debug.sethook gave a coroutine a hook of the script's own: the profilers and the "
      "debugger see none of its events until the script removes it");
  for (const Subscriber& subscriber : subscribers_) {
    if (subscriber.tool != nullptr) subscriber.tool->on_hook_replaced();
  }
}

void HookDispatcher::guard_script_hooks(State state) {
  const Scope scope(state);
  const Value debug = state.globals()["debug"];
  if (!debug.is_table()) return;
  state.store(kScriptSetHook, debug["sethook"]);
  debug.set("sethook", state.function("sethook", [](State in, Values args) {
    in.stored(kScriptSetHook).call_for_all(args);
    const std::shared_ptr<HookDispatcher>& dispatcher = Vm::of(in).hook_dispatcher_;
    if (!dispatcher) return;
    lua_State* thread =
        args[0].is_coroutine() ? lua_tothread(args[0].thread(), args[0].slot()) : in.thread();
    dispatcher->after_script_hook(in, thread);
  }));
}

void HookDispatcher::hook(lua_State* thread, lua_Debug* record) {
  try {
    Vm::of(State(thread)).hook_dispatcher_->dispatch(thread, *record);
    return;
  } catch (const std::exception& exception) {
    lua_pushstring(thread, exception.what());
  }
  lua_error(thread);
}

void HookDispatcher::dispatch(lua_State* thread, lua_Debug& record) {
  const HookEvent event(thread, record);
  const CallInfo& call = *record.i_ci;
  switch (record.event) {
    case LUA_HOOKCOUNT:
      if (count_variation_ > 0) {
        thread->hookcount = count_step_ + std::uniform_int_distribution(-count_variation_,
                                                                        count_variation_)(random_);
      }
      deliver(due_for_count(), &HookTool::on_count, event);
      break;
    case LUA_HOOKLINE:
      switch_lines(thread, call);
      deliver(line_readers(call), &HookTool::on_line, event);
      break;
    case LUA_HOOKRET:
      switch_lines(thread, *call.previous);
      deliver(returns_, &HookTool::on_return, event);
      break;
    default:
      switch_lines(thread, call);
      deliver(calls_, &HookTool::on_call, event);
  }
}

inline void HookDispatcher::deliver(SubscriberSet receivers,
                                    void (HookTool::*handler)(const HookEvent&),
                                    const HookEvent& event) {
  // The VM keeps a hook from being entered again only within one coroutine.
  if (receivers == 0 || delivering_) return;
  const Raised delivering(delivering_);
  lua_State* thread = event.state().thread();
  const std::ptrdiff_t top = thread->top - thread->stack;
  for (undelivered_ = receivers; undelivered_ != 0;) {
    const auto place = static_cast<std::size_t>(std::countr_zero(undelivered_));
    undelivered_ &= undelivered_ - 1;
    (subscribers_[place].tool->*handler)(event);
    thread->top = thread->stack + top;
  }
}

HookDispatcher::SubscriberSet HookDispatcher::due_for_count() {
  SubscriberSet due = 0;
  for (std::size_t place = 0; place < subscribers_.size(); ++place) {
    Subscriber& subscriber = subscribers_[place];
    if (subscriber.interest.instructions <= 0) continue;
    subscriber.uncounted += count_step_;
    if (subscriber.uncounted < subscriber.interest.instructions) continue;
    subscriber.uncounted -= subscriber.interest.instructions;
    due |= SubscriberSet{1} << place;
  }
  return due;
}

inline void HookDispatcher::switch_lines(lua_State* thread, const CallInfo& call) {
  if (chosen_lines_ == 0 || all_lines_ != 0 || !isLua(&call)) return;
  // Not through lua_sethook, which would restart the instruction count.
  const int others = thread->hookmask & ~LUA_MASKLINE;
  thread->hookmask = line_readers(call) != 0 ? others | LUA_MASKLINE : others;
}

inline HookDispatcher::SubscriberSet HookDispatcher::line_readers(const CallInfo& call) {
  if (chosen_lines_ == 0) return all_lines_;
  const Proto* code = clLvalue(call.func)->p;
  LineChoice& choice = choice_for(code);
  if (choice.code != code) [[unlikely]] {
    SubscriberSet readers = all_lines_;
    for (std::size_t place = 0; place < subscribers_.size(); ++place) {
      const SubscriberSet bit = SubscriberSet{1} << place;
      if ((chosen_lines_ & bit) == 0) continue;
      if (subscribers_[place].tool->wants_lines_in(definition_of(*code))) readers |= bit;
    }
    choice = {code, readers};
  }
  return choice.readers;
}

HookDispatcher::LineChoice& HookDispatcher::choice_for(const void* code) {
  const std::size_t block = reinterpret_cast<std::uintptr_t>(code) / alignof(std::max_align_t);
  return line_choices_[block % line_choices_.size()];
}

bool is_inside_hook(State state) {
  return HookDispatcher::of(state)->is_delivering();
}

HookSubscription::HookSubscription(State state, HookTool& tool, const HookInterest& interest)
    : dispatcher_(HookDispatcher::of(state)), tool_(tool) {
  set_interest(interest);
}

HookSubscription::~HookSubscription() {
  if (const auto dispatcher = dispatcher_.lock()) dispatcher->remove(tool_);
}

void HookSubscription::set_interest(const HookInterest& interest) {
  if (const auto dispatcher = dispatcher_.lock()) dispatcher->set_interest(tool_, interest);
}

}  // namespace gf::script
