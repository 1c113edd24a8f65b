#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "profile/pins.h"
#include "profile/trace_file.h"
#include "script/debug_hook.h"

namespace gf::profile {

// Counts every instruction, in every coroutine, and records each function's lines and calls.
class Tracer : private script::HookTool {
 public:
  explicit Tracer(script::State state);

  // Stops, and names the functions that can be reached from the global table by their paths.
  Trace finish(script::State state) &&;

 private:
  using Place = std::uint32_t;  // in functions_

  struct Call {
    Place function;
    std::ptrdiff_t height;
    std::int64_t instr_count;  // when it was made
  };
  using CallStack = std::vector<Call>;

  void on_count(const script::HookEvent& event) override;
  void on_line(const script::HookEvent& event) override;
  void on_call(const script::HookEvent& event) override;
  void on_return(const script::HookEvent& event) override;

  Place running_function(const script::HookEvent& event);
  Place place_of(script::Function function);
  std::optional<Call> pop_call(const script::HookEvent& event);
  std::optional<Place> caller(const script::HookEvent& event);

  Trace functions_;
  std::unordered_map<const void*, Place> places_;          // by function
  std::unordered_map<const void*, CallStack> callstacks_;  // by coroutine
  std::optional<Place> mainfunc_;                          // the first to run a line
  std::int64_t instr_count_ = 0;
  std::int64_t last_line_instr_count_ = 0;
  Pins pins_;
  std::optional<script::HookSubscription> subscription_;
};

}  // namespace gf::profile
