// The frames of the link: a 4-byte little-endian length, then that many bytes of one MessagePack
// value, in both directions. A frame from the front end holds [op, args].
//
// Everything here is plain C++ over byte buffers, so that the decoder can be driven by a fuzzer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/datum.h"

namespace gf::debugger {

struct Command {
  std::string op;
  Datum args;  // null when the frame held only the op
};

// Framing: payloads behind their lengths.
namespace packager {

// The longest payload that the link takes from a front end. Its messages are rules, queries and
// their code, a few KiB even for a long list of breakpoints; a length past this is no message but
// a front end that would have the game hold gigabytes for it, and the link is dropped.
constexpr std::size_t kLongestPayload = std::size_t{16} << 20;

// The payload behind its length.
std::string dump(std::string_view payload);

struct Parsed {
  std::string rest;  // the beginning of an incomplete frame, or nothing
  std::vector<std::string> payloads;
};
// Cuts the complete frames off the front of `bytes`, in arrival order. It stops at a frame whose
// length is refused, which then begins the rest.
Parsed parse(std::string_view bytes);
// Whether the bytes begin with the length of a payload past kLongestPayload.
bool is_refused(std::string_view bytes);
// The length that bytes which are refused begin with.
std::uint64_t refused_length(std::string_view bytes);

}  // namespace packager

// One MessagePack value each way.
namespace serializer {

std::string encode(const Datum& value);
// The first value that the bytes hold; none when they hold no valid MessagePack, or a value nested
// too deeply or with map keys that are not texts.
std::optional<Datum> decode(std::string_view bytes);

}  // namespace serializer

// A payload that is not [op, args] with a text op is no command.
std::optional<Command> decode_command(std::string_view payload);
// Every command that the complete frames of `buffer` hold, in order; `buffer` keeps the rest, which
// begins with a refused length when there is one.
std::vector<Command> decode_frames(std::string& buffer);

}  // namespace gf::debugger
