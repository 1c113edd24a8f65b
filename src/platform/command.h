#pragma once

#include <string>
#include <vector>

namespace gf::platform {

// Runs a program from the PATH, without a shell, and waits for it. Answers its standard output,
// which is empty when it cannot be started.
std::string output_of(std::vector<std::string> command);

}  // namespace gf::platform
