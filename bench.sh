#!/usr/bin/env bash
# Runs the benchmarks and prints each beside its target. An argument selects by title (a regex).
set -euo pipefail
cd "$(dirname "$0")"

tools/setup.sh
tools/build.sh release gf_bench >&2
exec build/gf_bench "$@"
