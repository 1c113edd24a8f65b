// The host event that the debugger is handling, and the records of the host's stack.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "debugger/datum.h"

namespace gf::debugger {

inline constexpr const char* kNativeScope = "native";
inline constexpr const char* kScriptScope = "script";

struct StackRecord {
  std::string file;
  int line = -1;
  std::optional<std::string> func;

  Datum to_datum() const;
};

// Where the event happened in the host: its coroutine and how deep in it. Stepping compares these,
// which unlike a count of calls and returns stays right across tail calls, errors and waits.
struct Place {
  const void* coroutine = nullptr;
  std::ptrdiff_t height = 0;
};

struct Step {
  std::string file;
  int line = -1;
  std::optional<std::string> func;
  bool native_scope = false;
  std::string event;                // "line", "call", "tail call", "return" or "probe"
  std::optional<std::string> name;  // a probe's
  Place place;
  bool in_native = false;  // whether the running function is native

  bool is_line() const { return event == "line"; }
  bool is_call() const { return event == "call" || event == "tail call"; }
  bool is_return() const { return event == "return"; }
  bool is_probe() const { return event == "probe"; }

  Datum to_datum() const;
};

}  // namespace gf::debugger
