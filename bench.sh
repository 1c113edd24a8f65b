#!/usr/bin/env bash
# Usage: ./bench.sh [--only-report] [REGEX]
# Runs the benchmarks whose titles match and prints each beside its target, then how many met theirs.
# It fails when one missed, unless --only-report is given.
set -euo pipefail
cd "$(dirname "$0")"

tools/setup.sh
tools/build.sh release gf_bench >&2
exec build/gf_bench "$@"
