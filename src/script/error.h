#pragma once

#include <fmt/core.h>

#include <stdexcept>

namespace gf::script {

// A script error on the C++ side. Any std::exception that leaves a native function becomes a script
// error; a script error that leaves State::protect becomes this, with its traceback in the text.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename... Args>
[[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) {
  throw Error(fmt::vformat(format, fmt::make_format_args(args...)));
}

}  // namespace gf::script
