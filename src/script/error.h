#pragma once

#include <fmt/core.h>

#include <stdexcept>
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

template <typename... Args>
[[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) {
  throw Error(fmt::vformat(format, fmt::make_format_args(args...)));
}

}  // namespace gf::script
