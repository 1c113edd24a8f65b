// What the fuzz targets share: one host for a whole run, and the ways of shaping an input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "script/script.h"
#include "support/test_host.h"

// What libFuzzer, or the replay driver, calls for each input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace gf::fuzzing {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The host on a project of tests/, made on the first call, with `setup` run in it. Making one costs
// far more than reading an input, so it serves the whole run, and lives until the process ends.
testing::TestHost& host(const std::filesystem::path& project, std::string_view setup);

// The save tests' game in the older layout, with scenario SCENARIO's first save made.
testing::TestHost& older_layout_game();

// Runs body in the host. A script error is the clear answer that bad bytes should get; anything
// else escapes, and the fuzzer reports it.
void run_reader(testing::TestHost& host, const std::function<void(script::State)>& body);

// The parts of an input between separators, for a reader of a sequence of messages.
std::vector<std::string_view> pieces(std::string_view bytes, char separator = '\n');

// A fuzzer seldom makes a right checksum or a valid compressed stream by chance. So the first byte
// of an input says which of these steps to take with the rest on its way to the reader: bit 0
// seals it with its checksum, and bit 1 then compresses it as GF.zip does. Only the steps that
// `allowed` has are taken.
enum Step : unsigned { kSeal = 1, kZip = 2 };
std::string wrapped(script::State state, std::string_view input, unsigned allowed);

}  // namespace gf::fuzzing
