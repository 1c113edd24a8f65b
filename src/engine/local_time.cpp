/*
 * Turns a count of seconds into local-time text; a result of more than 63 characters comes out
 * empty.
 */
#include "engine/local_time.h"

#include <array>
#include <ctime>

namespace gf::engine {

std::string local_time_text(std::int64_t wall_seconds, const char* format) {
  const std::time_t time = wall_seconds;
  std::tm parts{};
  localtime_r(&time, &parts);
  std::array<char, 64> text{};
  return {text.data(), std::strftime(text.data(), text.size(), format, &parts)};
}

}  // namespace gf::engine
