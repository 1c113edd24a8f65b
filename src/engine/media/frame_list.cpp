/*
 * Reads a frame list from JSON and picks the frame for a moment in time. parse() rejects a rate
 * outside its range and an empty list, and frame_at() relies on both.
 */
#include "engine/media/frame_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace gf::engine {
namespace {

constexpr double kMaxRate = 1000;

// JSON has no hexadecimal numbers, and ids are unreadable in any other form.
ResourceId parse_id(const std::string& text) {
  ResourceId id;
  if (text.starts_with("0x")) {
    const char* end = text.data() + text.size();
    // from_chars() does not accept the "0x" itself, so it starts after it. Comparing `stop`
    // refuses trailing characters, as in "0x12g"; more than 32 bits is an error too.
    const auto [stop, error] = std::from_chars(text.data() + 2, end, id.bits, 16);
    if (error == std::errc() && stop == end) return id;
  }
  throw std::runtime_error("'" + text + "' is no id such as 0x56030001");
}

}  // namespace

FrameList FrameList::parse(std::string_view text) {
  const nlohmann::json file = nlohmann::json::parse(text);
  FrameList list;
  // A missing rate or loop keeps the struct's default, while missing frames throw.
  list.rate = file.value("rate", list.rate);
  list.loop = file.value("loop", list.loop);
  for (const auto& frame : file.at("frames")) list.frames.push_back(parse_id(frame));

  if (list.rate <= 0 || list.rate > kMaxRate) throw std::runtime_error("its rate is out of range");
  if (list.frames.empty()) throw std::runtime_error("it has no frames");
  return list;
}

ResourceId FrameList::frame_at(std::int64_t elapsed_ms) const {
  // Whole frames passed, and 0 for a negative time. At rate 30, 200 ms give 6.
  const double passed = std::max(0.0, std::floor(static_cast<double>(elapsed_ms) * rate / 1000));
  const auto count = static_cast<double>(frames.size());
  // With 4 frames, 6 becomes 2 when looping; otherwise it stays at the last, 3.
  const double index = loop ? std::fmod(passed, count) : std::min(passed, count - 1);
  return frames[static_cast<std::size_t>(index)];
}

}  // namespace gf::engine
