#!/usr/bin/env bash
# Installs what is missing, builds GF and runs its tests. Arguments go to ctest (try -R core).
set -euo pipefail
cd "$(dirname "$0")"

tools/setup.sh
tools/build.sh release
ctest --preset release --parallel "$(nproc)" "$@"
