// The call profiler's two modes. Each runs as long as it lives.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "engine/clock.h"
#include "profile/pins.h"
#include "script/debug_hook.h"

namespace gf::profile {

// Counts and times calls into the rows of a profiler's table.
class CallCounter : private script::HookTool {
 public:
  explicit CallCounter(script::Table profiler);

 private:
  // A title costs several times as much as the rest of an event, and these two decide it: the
  // calling instruction and the code that it calls.
  using Site = std::pair<const void*, const void*>;
  struct SiteHash {
    std::size_t operator()(const Site& site) const {
      const std::hash<const void*> hash;
      return hash(site.first) * 31 + hash(site.second);
    }
  };

  void on_call(const script::HookEvent& event) override;
  void on_return(const script::HookEvent& event) override;
  script::Table row_for(const script::HookEvent& event);

  const engine::Clock& clock_;
  Pins pins_;
  script::Integer profiler_;                                  // its pin
  std::unordered_map<Site, script::Integer, SiteHash> rows_;  // their pins
  script::HookSubscription subscription_;
};

// Prints the title of each call of a named function of a script file.
class CallPrinter : private script::HookTool {
 public:
  explicit CallPrinter(script::State state) : subscription_(state, *this, {.calls = true}) {}

  static void print_call(script::Table funcinfo);

 private:
  void on_call(const script::HookEvent& event) override;

  script::HookSubscription subscription_;
};

}  // namespace gf::profile
