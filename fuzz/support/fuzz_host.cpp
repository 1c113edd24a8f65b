/*
 * Keeps one game host for the process and shapes raw input for the readers that run in it. A
 * target gets the host first, because compressing needs its script state. Later inputs reuse that
 * host, so globals that a script leaves behind carry over.
 */
#include "support/fuzz_host.h"

#include <memory>

#include "core/framework.h"
#include "persist/envelope.h"
#include "support/locations.h"

namespace gf::fuzzing {

testing::TestHost& host(const std::filesystem::path& project, std::string_view setup) {
  // A static object is destroyed at exit, which removes the host's folders.
  static testing::TestHost the_host(testing::source_dir() / "tests" / project);
  // Only the first call's project and setup count: a later call gets the same host, whatever it
  // passes.
  static const bool is_set_up = (the_host.run_script(setup), true);
  (void)is_set_up;
  return the_host;
}

testing::TestHost& older_layout_game() {
  return host("save/project", R"(
    NEW_DATA_TEST_QRB = false
    require "game"
    GF.InitGlobalInfo()
    GF.NewSave(SCENARIO, 1))");
}

void run_reader(testing::TestHost& host, const std::function<void(script::State)>& body) {
  try {
    host.run(body);
  } catch (const script::Error&) {
  }
}

std::vector<std::string_view> pieces(std::string_view bytes, char separator) {
  std::vector<std::string_view> found;
  for (std::size_t start = 0; start <= bytes.size();) {
    // With no separator left, the end is clamped to the size. A trailing separator yields an empty
    // last piece, and empty input yields one empty piece.
    const std::size_t end = std::min(bytes.find(separator, start), bytes.size());
    found.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

std::string wrapped(script::State state, std::string_view input, unsigned allowed) {
  if (input.empty()) return {};
  const unsigned steps = static_cast<unsigned char>(input.front()) & allowed;
  std::string bytes(input.substr(1));
  // Sealed before compressed, as a slot file is unzipped before it is unsealed.
  if (steps & kSeal) bytes = persist::seal(bytes);
  if (steps & kZip) bytes = core::framework(state)["zip"](bytes).as<std::string>();
  return bytes;
}

}  // namespace gf::fuzzing
