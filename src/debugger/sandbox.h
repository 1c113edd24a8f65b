// Code from the front end (conditions, watches, REPL lines) run in the debug VM against copies of
// one host level: its locals and upvalues over a whitelist of the standard library without input,
// output or loading of code. Nothing it does reaches the host.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "debugger/datum.h"
#include "debugger/environ.h"
#include "script/script.h"

namespace gf::debugger {

// Sends console output to the front end: the console type and the described values.
using ConsoleSink = std::function<void(const std::string& type, Datum values, Datum stacks)>;

class Sandbox {
 public:
  // The first `stack_offset` records of the stack list are left out of console output.
  Sandbox(Environ& here, ConsoleSink console, std::string print_type, int stack_offset = 0);

  struct Outcome {
    bool ok;
    script::Value value;  // the first result, or the error
  };
  // Tried as an expression first, so that a call has its value, then as a statement.
  Outcome eval(script::State debug, std::string_view code, int level);

  script::Table env(script::State debug, int level);

 private:
  script::Table injects(script::State debug);

  Environ& environ_;
  ConsoleSink console_;
  std::string print_type_;
  int stack_offset_;
};

}  // namespace gf::debugger
