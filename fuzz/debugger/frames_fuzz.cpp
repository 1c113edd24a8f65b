// The frames that a debugging front end sends, cut and decoded as the debugger's link does, in two
// reads: the first byte says where the second begins. What is left holds no complete frame; a
// length past the longest that the link takes stays at its front, refused.
#include "debugger/frame_codec.h"
#include "support/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes = gf::fuzzing::text(data + 1, size - 1);
  const std::size_t cut = std::min<std::size_t>(data[0], bytes.size());
  std::string buffer(bytes.substr(0, cut));
  for (const gf::debugger::Command& command : gf::debugger::decode_frames(buffer)) {
    gf::debugger::serializer::encode(command.args);
  }
  const bool was_refused = gf::debugger::packager::is_refused(buffer);
  buffer.append(bytes.substr(cut));
  for (const gf::debugger::Command& command : gf::debugger::decode_frames(buffer)) {
    gf::debugger::serializer::encode(command.args);
  }
  if (!gf::debugger::packager::parse(buffer).payloads.empty()) std::abort();
  if (was_refused && !gf::debugger::packager::is_refused(buffer)) std::abort();
  return 0;
}
