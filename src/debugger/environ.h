// One host event as the handlers see it: where it happened, the host's stack, and the locals and
// upvalues of its levels copied into the debug VM, each read once for the event (the host stands
// still until the event has been handled, a whole pause included).
//
// Levels count from the running function, level 1, outwards.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "debugger/datum.h"
#include "debugger/expansion.h"
#include "debugger/step.h"
#include "script/inspection.h"
#include "script/script.h"

namespace gf::debugger {

// What the VM's hook or a probe says about the event.
struct EventSource {
  std::string event;                        // "line", "call", "tail call", "return", a probe's name
  std::optional<script::Values> arguments;  // a probe's, which are the locals of level 1
  std::optional<Place> place;               // where a hook event happened; else level 1's
};

std::optional<StackRecord> stack_record(script::State host, int level);

// Handler name to the mask letters that handler needs: "c" for calls, "r" for returns, "l" for
// lines.
using MaskDict = std::map<std::string, std::string, std::less<>>;

class Environ {
 public:
  // `event` is empty for a reading outside any event.
  Environ(script::State host, EventSource source);

  script::State host() const { return host_; }
  const std::string& event() const { return source_.event; }
  const Step& step() const { return step_; }
  // A probe's values after its name; none for any other event.
  script::Values arguments() const {
    return source_.arguments.value_or(script::Values(host_.thread(), 1, 0));
  }
  Datum stacks() const;
  std::optional<StackRecord> stack(int level) const { return stack_record(host_, level); }

  // In the debug VM, where they are kept for the event.
  script::Table locals_dict(script::State debug, int level);
  script::Table locals_array(script::State debug, int level);
  script::Table upvalues_dict(script::State debug, int level);
  // A table of the debug VM that lives as long as the event.
  script::Table cache(script::State debug);

  // The debugger names the dictionary, and the handler that runs, before each handler.
  void set_mask_dict(MaskDict* dict) { mask_dict_ = dict; }
  void set_handler_name(std::string name) { handler_name_ = std::move(name); }
  // Stores the letters under the running handler's name.
  void require_mask(std::string mask);

 private:
  Items local_items(int level) const;
  Items upvalue_items(int level) const;
  script::Table cached(script::State debug, const std::string& key,
                       const std::function<script::Table()>& make);

  script::State host_;
  EventSource source_;
  Step step_;
  script::Ref cache_;
  MaskDict* mask_dict_ = nullptr;
  std::optional<std::string> handler_name_;
};

}  // namespace gf::debugger
