#pragma once

#include <fmt/core.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace gf::script {

// A script error on the C++ side. Any std::exception that leaves a native function becomes a script
// error; a script error that leaves State::protect becomes this, with its traceback in the text.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether an error's text has its traceback already, because it was caught on its way and raised
// again. It then goes on unchanged.
inline bool has_traceback(std::string_view message) {
  return message.find("\nstack traceback:\n") != std::string_view::npos;
}

// An error's text without the traceback that it was caught with, for a message of its own.
inline std::string without_traceback(std::string_view message) {
  return std::string(message.substr(0, message.find("\nstack traceback:")));
}

template <typename... Args>
[[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) {
  throw Error(fmt::vformat(format, fmt::make_format_args(args...)));
}

// An error that a native function raises on behalf of a script further out: its position is that
// of the function `level` steps out from the native one (1 is its caller, as for fail).
class ErrorAt : public Error {
 public:
  ErrorAt(int level, const std::string& message) : Error(message), level_(level) {}
  int level() const { return level_; }

 private:
  int level_;
};

template <typename... Args>
[[noreturn]] void fail_at(int level, fmt::format_string<Args...> format, Args&&... args) {
  throw ErrorAt(level, fmt::vformat(format, fmt::make_format_args(args...)));
}

// A value inside a native function that is not of the type it must be ("string expected, got
// nil"). Since the text alone names no function, the native adds the call it was in.
class Mismatch : public Error {
 public:
  using Error::Error;
};

}  // namespace gf::script
