#!/usr/bin/env bash
# Usage: tools/build.sh PRESET [TARGET...]
# Configures a preset of CMakePresets.json and builds it. Under CI, warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=$1
shift
options=()
[ -z "${CI:-}" ] || options+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
cmake --preset "$preset" --log-level=WARNING "${options[@]}" >/dev/null
cmake --build --preset "$preset" --target "${@:-all}"
