// The git client's progress lines, read as the launcher reads them.
#include "launcher/progress_text.h"
#include "support/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const std::string_view line : gf::fuzzing::pieces(gf::fuzzing::text(data, size))) {
    if (!gf::launcher::reports_progress(line)) continue;
    for (const std::string_view key : {"net", "idx", "chk"}) gf::launcher::percent_field(line, key);
    gf::launcher::size_field(line);
  }
  return 0;
}
