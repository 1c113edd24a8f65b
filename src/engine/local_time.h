#pragma once

#include <cstdint>
#include <string>

namespace gf::engine {

// A time of Clock::wall_seconds in the local time zone, by a short format of strftime.
std::string local_time_text(std::int64_t wall_seconds, const char* format);

}  // namespace gf::engine
