#!/usr/bin/env bash
# Runs the checks of .clang-tidy on the given source files, or on all of src/ (a few minutes).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh clang-tidy
cmake --preset release >/dev/null
find "${@:-src}" -name '*.cpp' -print0 |
  xargs -0 -P "$(nproc)" -n 4 clang-tidy -p build --quiet --extra-arg=-Wno-unknown-warning-option
