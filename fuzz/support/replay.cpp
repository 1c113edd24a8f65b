// Stands in for libFuzzer where there is none: gives the target each file that it is named, or
// that a folder it is named holds, once. So the inputs that are kept replay under any compiler.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "support/fuzz_host.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs(int count, char** arguments) {
  std::vector<fs::path> found;
  for (int i = 1; i < count; ++i) {
    const fs::path given = arguments[i];
    if (!fs::is_directory(given)) {
      found.push_back(given);
      continue;
    }
    std::vector<fs::path> held;
    for (const fs::directory_entry& entry : fs::directory_iterator(given)) {
      if (entry.is_regular_file()) held.push_back(entry.path());
    }
    std::sort(held.begin(), held.end());
    found.insert(found.end(), held.begin(), held.end());
  }
  return found;
}

}  // namespace

int main(int count, char** arguments) {
  const std::vector<fs::path> files = inputs(count, arguments);
  if (files.empty()) {
    std::cerr << "usage: " << arguments[0] << " FILE_OR_FOLDER...: no input given\n";
    return 2;
  }
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::cerr << "cannot read " << file << "\n";
      return 2;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    // Printed first, so that the input that crashes is the last one named.
    std::cout << file.filename().string() << std::endl;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::cout << "replayed " << files.size() << " inputs\n";
  return 0;
}
